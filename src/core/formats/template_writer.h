// Writing C data through templates. The text is built in memory and saved in one piece by the
// caller (WriteFileSafely), or for files too large to hold whole sent as it is made to a safe
// file stream; either way a failed write never leaves half a file.
//
// Template language (as written): characters are copied; a backspace (code 8) moves the write
// position back one byte so that the next character replaces the one there; "%name%" writes a
// placeholder (%name% decimal or text, %$name% lower-case hexadecimal, %#Nname% N raw bytes,
// %user[n]% user text n); commands start with "+": %+if...% is passed over (the first branch is
// always written), %+else% skips to just after the next command starting with "+end", other
// commands write nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/template_element.h"

class SafeFileStream;

// The bytes of a file being written, with a write position that a backspace moves back. The
// file is everything ever written: a backspace followed by nothing leaves the byte in place.
//
// Given a file stream, the writer sends the text to it as it grows, keeping only the last
// kKeptBytes in memory: a backspace goes back at most that far (a template holds fewer
// backspaces in a row), and Flush sends the rest.
class CTextWriter {
  public:
    static constexpr size_t kKeptBytes = size_t{1} << 16;

    CTextWriter() = default;
    explicit CTextWriter(SafeFileStream* file) : file_(file) {}

    void Put(char c) {
        if (pos_ == bytes_.size()) {
            bytes_.push_back(c);
        } else {
            bytes_[pos_] = c;
        }
        ++pos_;
        if (file_ != nullptr && pos_ >= kDrainAt) {
            Drain();
        }
    }
    void Put(std::string_view text);
    void Backspace() {
        if (pos_ > 0) {
            --pos_;
        }
    }
    void Reserve(size_t bytes) { bytes_.reserve(bytes); }
    // The text not sent to the file yet: all of it for a writer without one.
    const std::string& Bytes() const { return bytes_; }
    // Sends the rest of the text to the file; false when the file could not take it.
    bool Flush();

  private:
    static constexpr size_t kDrainAt = size_t{1} << 20;
    void Drain();

    std::string bytes_;
    size_t pos_ = 0;
    SafeFileStream* file_ = nullptr;
};

void WriteTemplate(std::string_view text, CTextWriter& out);
// Writes one placeholder (the name between the "%", without them).
void ExpandPlaceholder(CTextWriter& out, std::string_view name);
// Writes one value with a value format; "%i" shows the value as a signed 32-bit number.
void WriteElement(CTextWriter& out, const ValueFormat& format, uint32_t value);
void WriteElement(CTextWriter& out, std::string_view format, uint32_t value);

struct TemplateSet;

// The element part of a file: `values` in rows of `rowLength` (0: one row), with the set's
// every_x before every n_every-th value (counted within the row when the set's line is not
// empty, over all values otherwise) and, when `writeLines`, the set's line after each row.
// `firstIndex` is the number of values[0] in the whole element, so that an element can be
// written in pieces of whole rows with the same text.
void WriteElementRows(CTextWriter& out, const TemplateSet& set, const ValueFormat& format,
                      std::span<const uint32_t> values, size_t rowLength, bool writeLines,
                      size_t firstIndex = 0);
