/*
 * Turns Base64 text into bytes and back. Both directions rest on one digit string: the encoder
 * indexes it by 6-bit value, and the decoder uses a reverse table computed from it at compile
 * time, so the two cannot drift apart. Decoding passes over blanks and gives nothing at the first
 * byte that is neither digit, blank nor padding.
 */
#include "interchange/tmx_layer_data.h"

#include <array>

namespace {
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of each byte; -1 for bytes that are no digit, -2 for blanks.
constexpr std::array<int8_t, 256> DigitValues() {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i) {
        values[static_cast<unsigned char>(kDigits[i])] = static_cast<int8_t>(i);
    }
    for (char blank : {' ', '\t', '\r', '\n'}) {
        values[static_cast<unsigned char>(blank)] = -2;
    }
    return values;
}
constexpr std::array<int8_t, 256> kValues = DigitValues();
}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    // Old digits are never cleared from bits: they shift out at the top, and the mask on output
    // keeps eight. held counts the low bits still owed. For "TW" (19, 22) bits is 1238 and held
    // 12, so 1238 >> 4 gives 77, "M", with 4 bits left.
    uint32_t bits = 0;
    int held = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '=') {
            // Padding ends the data; only padding and blanks may follow.
            for (size_t j = i; j < text.size(); ++j) {
                if (text[j] != '=' && kValues[static_cast<unsigned char>(text[j])] != -2) {
                    return std::nullopt;
                }
            }
            break;
        }
        const int value = kValues[c];
        if (value == -2) {
            continue;
        }
        if (value < 0) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xFF));
        }
    }
    // Bits still held are dropped, so "TQ" decodes to "M" just as "TQ==" does.
    return bytes;
}

std::string EncodeBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Bytes missing from the last group count as zero bits.
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (left > 1) {
            group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        if (left > 2) {
            group |= static_cast<unsigned char>(bytes[i + 2]);
        }
        text.push_back(kDigits[(group >> 18) & 63]);
        text.push_back(kDigits[(group >> 12) & 63]);
        text.push_back(left > 1 ? kDigits[(group >> 6) & 63] : '=');
        text.push_back(left > 2 ? kDigits[group & 63] : '=');
    }
    return text;
}
