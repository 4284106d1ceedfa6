/*
 * Converts the gids of a tile layer from CSV text and to and from little-endian bytes, four per
 * gid. Both readers demand exactly the number of cells the caller expects, so a result can be
 * indexed by cell without further checks.
 */
#include <cstdlib>

#include "interchange/tmx_layer_data.h"

namespace {
bool IsSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

// A run of separators counts as one, so "1,,2," holds two values.
std::optional<std::vector<uint32_t>> ParseCsvGids(std::string_view text, size_t count,
                                                  std::string& error) {
    std::vector<uint32_t> gids;
    gids.reserve(count);
    size_t i = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i])) {
            ++i;
            continue;
        }
        uint64_t value = 0;
        size_t digits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
            // Testing after each digit keeps the 64-bit value from wrapping, however long the
            // number is. 4294967295 passes and 4294967296 is refused.
            if (value > 0xFFFFFFFFu) {
                error = "a value is larger than 32 bits";
                return std::nullopt;
            }
        }
        // Catches "-1", which has no digit at its start, and "12a", where the digits end at
        // something other than a separator.
        if (digits == 0 || (i < text.size() && !IsSeparator(text[i]))) {
            error = "a value is no number";
            return std::nullopt;
        }
        if (gids.size() == count) {
            error = "it holds more values than the layer has cells";
            return std::nullopt;
        }
        gids.push_back(static_cast<uint32_t>(value));
    }
    if (gids.size() != count) {
        error = "it holds fewer values than the layer has cells";
        return std::nullopt;
    }
    return gids;
}

std::optional<std::vector<uint32_t>> GidsFromBytes(std::string_view bytes, size_t count) {
    // Dividing the size avoids a product count * 4 that could overflow. Ten bytes are refused for
    // a count of 2 because of the remainder.
    if (bytes.size() / 4 != count || bytes.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<uint32_t> gids(count);
    for (size_t i = 0; i < count; ++i) {
        const auto byte = [&](size_t k) {
            // Going through unsigned char keeps bytes of 0x80 and above from being sign-extended
            // over the higher bits.
            return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i * 4 + k]));
        };
        // The lowest byte comes first: 01 00 00 80 gives 0x80000001.
        gids[i] = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    }
    return gids;
}

// The inverse of GidsFromBytes, independent of the byte order of the machine.
std::string BytesFromGids(const std::vector<uint32_t>& gids) {
    std::string bytes(gids.size() * 4, '\0');
    for (size_t i = 0; i < gids.size(); ++i) {
        for (size_t k = 0; k < 4; ++k) {
            bytes[i * 4 + k] = static_cast<char>((gids[i] >> (8 * k)) & 0xFF);
        }
    }
    return bytes;
}
