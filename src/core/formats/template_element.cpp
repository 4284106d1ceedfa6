/*
 * Cuts the text of a value format into pieces in one pass; literal bytes gather in one shared
 * string where each literal piece records its offset and length, so "0x%04x, " becomes "0x", a
 * zero-padded lower-case hexadecimal piece of width 4, and ", ".
 */
#include "formats/template_element.h"

ValueFormat CompileValueFormat(std::string_view text) {
    ValueFormat format;
    // Ordinary characters in a row extend the last piece; its bytes stay contiguous because
    // nothing else appends to literals.
    auto addLiteralChar = [&format](char c) {
        if (format.pieces.empty() || format.pieces.back().kind != ValuePiece::Literal) {
            ValuePiece piece;
            piece.offset = static_cast<uint32_t>(format.literals.size());
            format.pieces.push_back(piece);
        }
        format.literals.push_back(c);
        ++format.pieces.back().length;
    };
    size_t k = 0;
    while (k < text.size()) {
        char c = text[k++];
        if (c != '%') {
            addLiteralChar(c);
            continue;
        }
        ValuePiece piece;
        if (k < text.size() && text[k] == '0') {
            piece.zeroPad = true;
            ++k;
            if (k < text.size() && text[k] >= '0' && text[k] <= '9') {
                piece.width = static_cast<uint8_t>(text[k++] - '0');
            }
        } else if (k < text.size() && text[k] >= '1' && text[k] <= '9') {
            // The width is a single digit: "%12x" takes width 1, drops the "2" as an unknown
            // conversion and leaves "x" as literal text.
            piece.width = static_cast<uint8_t>(text[k++] - '0');
        }
        if (k >= text.size()) {
            break;
        }
        switch (text[k++]) {
            case 'i':
                piece.kind = ValuePiece::Decimal;
                break;
            case 'x':
                piece.kind = ValuePiece::HexLower;
                break;
            case 'X':
                piece.kind = ValuePiece::HexUpper;
                break;
            case 'b':
                piece.kind = ValuePiece::Binary;
                break;
            default:
                continue;  // dropped together with its "%"
        }
        format.pieces.push_back(piece);
    }
    return format;
}
