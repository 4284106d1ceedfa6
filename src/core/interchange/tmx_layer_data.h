// The cell data of a TMX tile layer (or of one chunk of an infinite map): CSV text, base64 of
// little-endian 32-bit gids, optionally compressed with zlib or gzip. Outside input: the
// decoders never produce more than the cells asked for, and a compressed stream is inflated into
// a buffer of exactly that size, so a small file cannot make it allocate more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bytes of base64 text (blanks and line ends between the characters are skipped, the "="
// padding ends it); nothing when a character is no base64 digit.
std::optional<std::string> DecodeBase64(std::string_view text);
// The base64 text of bytes, without line breaks.
std::string EncodeBase64(std::string_view bytes);

enum class LayerCompression { None, Zlib, Gzip };
// Exactly `size` bytes inflated from a zlib or gzip stream; nothing when the stream is damaged,
// ends early, or holds more than `size` bytes.
std::optional<std::string> InflateExactly(std::string_view stream, LayerCompression compression,
                                          size_t size);
// The zlib or gzip stream of bytes (for tests and seeds).
std::optional<std::string> DeflateBytes(std::string_view bytes, LayerCompression compression);

// `count` gids read from CSV text (numbers separated by commas, blanks and line ends); nothing
// when a value is no number, exceeds 32 bits, or the count differs. `error` says which.
std::optional<std::vector<uint32_t>> ParseCsvGids(std::string_view text, size_t count,
                                                  std::string& error);
// `count` gids from their little-endian bytes; nothing when the length is not count x 4.
std::optional<std::vector<uint32_t>> GidsFromBytes(std::string_view bytes, size_t count);
std::string BytesFromGids(const std::vector<uint32_t>& gids);
