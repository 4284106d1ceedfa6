// Helpers shared by the element file handlers (palette, tileset, map, bitmap and list files).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/output_format.h"
#include "formats/platform.h"
#include "formats/template_element.h"
#include "formats/template_writer.h"

struct Element;

// The file's bytes after automatic format selection, or nothing after `missingText` (a box
// titled with the file name, stop icon).
std::optional<std::string> ReadElementFileOrSay(const std::string& file,
                                                const std::string& missingText);
// The loader's refusal of a file it read: `text` in a box titled with the file name.
void RefuseElementFile(const std::string& file, const std::string& text);

// Reads up to values.size() values from the position on, in rows of rowLength values (0: one
// row), matching the set's every_x and (when matchLines) line where the writer wrote them; stops
// at the first value that cannot be read. Returns the number of values read.
size_t ReadElementRows(size_t& position, std::string_view buffer, const TemplateSet& set,
                       const ValueFormat& format, std::span<uint32_t> values, size_t rowLength,
                       bool matchLines);

// Whether the file holds, after the position, the first literal piece of `separator` (after its
// backspaces); a separator that is empty or starts with a placeholder counts as held.
bool HoldsSeparator(std::string_view buffer, size_t position, std::string_view separator);

// Colour mode index for a file's %depth%: 32 the 32-bit mode, 15 the 15-bit mode, 4 the 4-bit
// mode, anything else the 8-bit mode.
int ModeFromDepth(int64_t depth);
// Tile sizes a file may declare: 8 to 64 in multiples of 8.
bool ValidTileSize(int64_t size);
// Whether mode is one of the current platform's colour modes.
bool ValidColourMode(int mode);
// The value format a tileset or bitmap value takes in a colour mode: element3 in the 32-bit
// mode, element2 in the 15-bit mode, element otherwise.
const std::string& ValueFormatForMode(const TemplateSet& set, int mode);
// The C type of the values of a colour depth: type32 for 32 bits, type16 for 15, else type8.
const std::string& TypeForBits(int bits);
// The C name written for an element: the format's when it has one, else the identifier the
// element's name gives (c_identifier.h).
std::string CNameFor(const Element& element, const ElementFormat& format);
// The warning for a C name of the format that is not an identifier (the callers refuse or
// derive such names first), unless the format's C name was checked; the file is written as
// asked.
void WarnIfNotCIdentifier(const ElementFormat& format, const std::string& name,
                          const std::string& file);

// Writes the text through WriteFileSafely; false when the file could not be written.
bool SaveElementText(const std::string& file, const CTextWriter& out);
// The same for a text too large to hold whole: `write` is given a writer that sends the text to
// the file (a safe file stream) as it is made. The old file is replaced only when all of it was
// written; false (after the save failure's box) otherwise.
bool StreamElementText(const std::string& file, const std::function<void(CTextWriter&)>& write);

// The current templates of a kind.
const TemplateSet& CurrentSet(int kind);
