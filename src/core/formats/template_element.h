// Value formats (the "element" texts of a template set, "0x%04x, ") compiled once per file, so
// that writing and reading a value walks a few prepared pieces instead of parsing the format
// again for every value.
//
// Syntax: ordinary characters stand for themselves; "%" followed by an optional width (a digit
// 1-9, or "0" and a digit for zero padding) and a conversion: "i" decimal, "x" lower-case
// hexadecimal, "X" upper-case hexadecimal, "b" raw little-endian bytes of the width (1, 2 or 4).
// Any other character after "%" is dropped together with the "%".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ValuePiece {
    enum Kind : uint8_t { Literal, Decimal, HexLower, HexUpper, Binary };
    Kind kind = Literal;
    uint8_t width = 0;  // 0: none
    bool zeroPad = false;
    uint32_t offset = 0;  // Literal: its bytes in ValueFormat::literals
    uint32_t length = 0;
};

struct ValueFormat {
    std::string literals;
    std::vector<ValuePiece> pieces;
    // A bad binary width is reported once per compiled format (once per file), not per value.
    mutable bool binaryErrorShown = false;
    std::string_view Literal(const ValuePiece& piece) const {
        return std::string_view(literals).substr(piece.offset, piece.length);
    }
};

ValueFormat CompileValueFormat(std::string_view text);
