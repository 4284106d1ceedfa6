/*
 * Turns templates and values into the bytes of an output file. WriteTemplate copies ordinary text,
 * steps back for each backspace and has names looked up in CData, while WriteElement writes one
 * number from its compiled pieces; the row writer combines the two, placing separators between
 * numbers. The output gathers in a CTextWriter, which sends portions to its file as it grows and
 * the rest only on Flush.
 */
#include "formats/template_writer.h"

#include <charconv>
#include <cstdio>

#include "base/file_io.h"
#include "base/host.h"
#include "formats/output_format.h"
#include "formats/placeholders.h"

namespace {
// The width is a minimum that counts the sign: -5 in width 4 gives "  -5" with spaces and "-005"
// with zeros, so spaces go before the sign and zeros after it. Longer numbers are not cut.
void PutPadded(CTextWriter& out, std::string_view digits, bool negative, int width, bool zeroPad) {
    int length = static_cast<int>(digits.size()) + (negative ? 1 : 0);
    int padding = width > length ? width - length : 0;
    if (!zeroPad) {
        for (int k = 0; k < padding; ++k) {
            out.Put(' ');
        }
    }
    if (negative) {
        out.Put('-');
    }
    if (zeroPad) {
        for (int k = 0; k < padding; ++k) {
            out.Put('0');
        }
    }
    out.Put(digits);
}

void PutDecimal(CTextWriter& out, int64_t value, int width = 0, bool zeroPad = false) {
    char buffer[24];
    // Negating as unsigned also handles the lowest int64_t, whose magnitude does not fit an
    // int64_t.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : uint64_t(value);
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    PutPadded(out, std::string_view(buffer, result.ptr - buffer), value < 0, width, zeroPad);
}

void PutHex(CTextWriter& out, uint32_t value, bool upper, int width = 0, bool zeroPad = false) {
    static const char lower[] = "0123456789abcdef";
    static const char capital[] = "0123456789ABCDEF";
    const char* digits = upper ? capital : lower;
    char buffer[8];
    int n = 0;
    // Digits fill the buffer from the right, lowest first; the do loop runs once even for 0, which
    // gives "0".
    do {
        buffer[7 - n++] = digits[value & 15];
        value >>= 4;
    } while (value);
    PutPadded(out, std::string_view(buffer + 8 - n, n), false, width, zeroPad);
}

void PutBytes(CTextWriter& out, uint32_t value, int width) {
    for (int k = 0; k < width; ++k) {
        out.Put(static_cast<char>((value >> (8 * k)) & 0xFF));
    }
}
}  // namespace

void CTextWriter::Put(std::string_view text) {
    // Appending is right only while the write position is at the end of bytes_; otherwise the text
    // goes in character by character.
    if (pos_ == bytes_.size()) {
        bytes_.append(text);
        pos_ += text.size();
        if (file_ != nullptr && pos_ >= kDrainAt) {
            Drain();
        }
        return;
    }
    for (char c : text) {
        Put(c);
    }
}

// All but the last kKeptBytes before the write position go to the file. When the file failed,
// the text is dropped all the same: Flush then reports the failure.
void CTextWriter::Drain() {
    // The kept tail is what later backspaces can still take back. The subtraction is unsigned, so
    // pos_ must not be below kKeptBytes here; kDrainAt has to ensure that.
    size_t sent = pos_ - kKeptBytes;
    file_->Append(std::string_view(bytes_.data(), sent));
    bytes_.erase(0, sent);
    pos_ -= sent;
}

bool CTextWriter::Flush() {
    if (file_ == nullptr) {
        return false;
    }
    bool sent = file_->Append(bytes_);
    bytes_.clear();
    pos_ = 0;
    return sent;
}

void WriteTemplate(std::string_view text, CTextWriter& out) {
    size_t k = 0;
    while (k < text.size()) {
        size_t special = text.find_first_of("%\b", k);
        if (special == std::string_view::npos) {
            out.Put(text.substr(k));
            return;
        }
        out.Put(text.substr(k, special - k));
        k = special + 1;
        if (text[special] == '\b') {
            out.Backspace();
            continue;
        }
        size_t close = text.find('%', k);
        size_t nameEnd = close == std::string_view::npos ? text.size() : close;
        std::string_view name = text.substr(k, std::min(nameEnd - k, PLACEHOLDER_NAME_MAX));
        k = close == std::string_view::npos ? text.size() : close + 1;
        // The writer does not test conditions: +if is passed over, its first branch is written,
        // and +else jumps past the end. "%+if=\t{%\t{%+else%%+end%" writes a tab and a brace.
        if (name.starts_with("+else")) {
            k = SkipPastCommand(text, k, "+end");
        } else if (!name.starts_with("+")) {
            ExpandPlaceholder(out, name);
        }
    }
}

// Hexadecimal and raw forms write the low 32 bits, while decimal writes the whole 64-bit value.
// Text is written as it stands whatever the prefix, and a name that is not found writes nothing.
void ExpandPlaceholder(CTextWriter& out, std::string_view name) {
    enum { Decimal, Hex, Raw } writing = Decimal;
    int rawWidth = 0;
    if (name.starts_with("$")) {
        writing = Hex;
        name.remove_prefix(1);
    } else if (name.size() >= 2 && name[0] == '#' && name[1] >= '0' && name[1] <= '9') {
        rawWidth = name[1] - '0';
        name.remove_prefix(2);
        if (rawWidth != 1 && rawWidth != 2 && rawWidth != 4) {
            char text[64];
            std::snprintf(text, sizeof text, "Binary typing error (%i)", rawWidth);
            DebugBox(text);
            return;
        }
        writing = Raw;
    }
    if (name.size() >= 6 && name.starts_with("user[") && name[5] >= '1' && name[5] <= '8') {
        out.Put(CData.userTexts[name[5] - '1']);
        return;
    }
    for (const Placeholder& p : CData.placeholders) {
        if (name != p.name) {
            continue;
        }
        int64_t value = 0;
        if (p.kind == PlaceholderKind::Text) {
            // An entry whose pointer is not set is passed over, so a later one of the same name
            // can still answer.
            if (!p.text) {
                continue;
            }
            out.Put(*p.text);
            return;
        }
        if (p.kind == PlaceholderKind::Variable) {
            if (!p.variable) {
                continue;
            }
            value = *p.variable;
        } else {
            value = p.value;
        }
        if (writing == Hex) {
            PutHex(out, static_cast<uint32_t>(value), false);
        } else if (writing == Raw) {
            PutBytes(out, static_cast<uint32_t>(value), rawWidth);
        } else {
            PutDecimal(out, value);
        }
        return;
    }
}

void WriteElement(CTextWriter& out, const ValueFormat& format, uint32_t value) {
    for (const ValuePiece& piece : format.pieces) {
        switch (piece.kind) {
            case ValuePiece::Literal:
                out.Put(format.Literal(piece));
                break;
            case ValuePiece::Decimal:
                // Decimal is signed: 0xFFFFFFFF gives -1 here and ffffffff as hexadecimal.
                PutDecimal(out, static_cast<int32_t>(value), piece.width, piece.zeroPad);
                break;
            case ValuePiece::HexLower:
            case ValuePiece::HexUpper:
                PutHex(out, value, piece.kind == ValuePiece::HexUpper, piece.width, piece.zeroPad);
                break;
            case ValuePiece::Binary:
                if (piece.width == 1 || piece.width == 2 || piece.width == 4) {
                    PutBytes(out, value, piece.width);
                } else if (!format.binaryErrorShown) {
                    format.binaryErrorShown = true;
                    DebugBox("Binary type error (please use %1b, %2b, %4b only)");
                }
                break;
        }
    }
}

void WriteElement(CTextWriter& out, std::string_view format, uint32_t value) {
    WriteElement(out, CompileValueFormat(format), value);
}

// firstIndex is the place of values[0] in the whole array, so breaks stay right when it is written
// in several calls. With n_every 8 and rows of 12, a set with a line text breaks before column 8
// of each row; without one, before values 8, 16 and 24.
void WriteElementRows(CTextWriter& out, const TemplateSet& set, const ValueFormat& format,
                      std::span<const uint32_t> values, size_t rowLength, bool writeLines,
                      size_t firstIndex) {
    // Zero means a single row. With no values it stays 0, but then the loop does not run and
    // nothing is divided by it.
    if (rowLength == 0) {
        rowLength = values.size();
    }
    const bool perRow = !set.line.empty();
    const size_t every = set.n_every > 0 ? static_cast<size_t>(set.n_every) : 0;
    for (size_t k = 0; k < values.size(); ++k) {
        const size_t i = firstIndex + k;
        size_t column = i % rowLength;
        size_t counter = perRow ? column : i;
        if (every && counter && counter % every == 0) {
            WriteTemplate(set.every_x, out);
        }
        WriteElement(out, format, values[k]);
        // The last row gets the line text too. Standard's bitmap line ends in ",\r\n\t{", the five
        // characters that the five backspaces opening its end text take back.
        if (writeLines && column + 1 == rowLength) {
            WriteTemplate(set.line, out);
        }
    }
}
