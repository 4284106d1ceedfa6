// Reading C data back by matching a file against the templates that wrote it. The file is held
// whole in memory; positions are byte offsets into it, and a position past its length
// (length + 1) means that nothing more can be read.
//
// The reader is lenient: it searches forward for the literal pieces of a template instead of
// requiring them at fixed places, takes the text between two pieces as a placeholder's value,
// accepts a value whose separator was taken back, tests %+if=...% and %+if<>...% against the
// file so one format reads older variants of its files, and recovers from a missing piece by
// looking for a later one. A CR LF in a template also matches a bare LF in the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/template_element.h"

constexpr size_t RECOVERY_PIECE_MIN = 4;

// The position after the matched text, or buffer.size() + 1 when the file does not match
// ("The file format doesn't match with the expected one."). A missing piece gives "Attempts to
// recover from a fatal reading error..." (unless %+noerror% is on) and the recovery.
size_t MatchTemplate(size_t position, std::string_view buffer, std::string_view text);

// Where a placeholder's value lies in the buffer: its first byte and its length.
struct TemplateValue {
    size_t offset = 0;
    size_t length = 0;
};
// MatchTemplate without its boxes, telling where it read the first value of the placeholder
// `name`: nothing when the file does not match or that value is not there (or empty). The values
// are stored as MatchTemplate stores them: the caller points the table where they may go.
std::optional<TemplateValue> FindTemplateValue(size_t position, std::string_view buffer,
                                               std::string_view text, std::string_view name);

// A separator between two values (every_x, line): as MatchTemplate, except that a separator whose
// first piece appears nowhere further in the file ends the values quietly (buffer.size() + 1,
// no box): the file simply has no more values.
size_t MatchSeparator(size_t position, std::string_view buffer, std::string_view text);

// Walks the value format over the text; the number of characters consumed up to where the walk
// stopped, or 0 when it stopped before any value was read (the value is then left alone).
size_t MatchElement(std::string_view text, const ValueFormat& format, uint32_t& value);
size_t MatchElement(std::string_view text, std::string_view format, uint32_t& value);

// MatchElement at the position: the new position, or buffer.size() + 1 (value left alone).
size_t ReadElement(size_t position, std::string_view buffer, const ValueFormat& format,
                   uint32_t& value);

// Literal matching shared with the list records: the bytes of the buffer that `literal` covers
// at `position` (CR LF in the literal also matching a bare LF), or npos.
size_t MatchLiteralAt(std::string_view buffer, size_t position, std::string_view literal);
// The first position at or after `from` where `literal` matches, or npos.
size_t FindLiteral(std::string_view buffer, size_t from, std::string_view literal);
