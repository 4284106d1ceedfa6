// The older binary project layout: the magic "Tessellatrix 02", a 32-bit little-endian record
// count, then 560-byte records (4 unused bytes, base 260, file 260, name 32, type - 1 as a
// 32-bit little-endian integer). Texts end at their first zero byte within their field.
#include <cstdint>
#include <cstring>

#include "project/elements.h"
#include "project/project_file.h"

namespace {
constexpr char kMagic[] = "Tessellatrix 02";
constexpr std::size_t kMagicLength = 15;
constexpr std::size_t kHeaderLength = kMagicLength + 4;
constexpr std::size_t kRecordLength = 560;

int32_t ReadInt32(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int k = 3; k >= 0; --k) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(k)]);
    }
    return static_cast<int32_t>(value);
}

std::string ReadText(const std::string& bytes, std::size_t at, std::size_t length) {
    std::string field = bytes.substr(at, length);
    return field.substr(0, field.find('\0'));
}
}  // namespace

std::optional<std::vector<Element>> ReadOldProject(const std::string& bytes) {
    if (bytes.size() < kHeaderLength || bytes.compare(0, kMagicLength, kMagic) != 0) {
        return std::nullopt;
    }
    int64_t count = ReadInt32(bytes, kMagicLength);
    // The count is checked against the file's length before any record is read.
    if (count < 0 || static_cast<uint64_t>(count) * kRecordLength > bytes.size() - kHeaderLength) {
        return std::nullopt;
    }
    std::vector<Element> records;
    for (int64_t r = 0; r < count; ++r) {
        std::size_t at = kHeaderLength + static_cast<std::size_t>(r) * kRecordLength;
        Element record;
        record.base = ReadText(bytes, at + 4, 260);
        record.file = ReadText(bytes, at + 264, 260);
        record.name = ReadText(bytes, at + 524, 32);
        int64_t type = static_cast<int64_t>(ReadInt32(bytes, at + 556)) + 1;
        // A type this program does not know could not be written back: the file is refused
        // rather than saved without that record.
        if (type < TYPE_NONE || type > TYPE_LIST) {
            return std::nullopt;
        }
        record.flags = static_cast<int32_t>(type);
        records.push_back(std::move(record));
    }
    return records;
}
