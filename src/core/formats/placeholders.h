// The placeholder table and the user text buffers of the C data engine. Templates name
// placeholders (%size%, %name%, %$gfxmask%...); writers point the table at the data and the
// format they write, readers point it at the variables that receive what a file declares. Every
// loader and saver starts from the start-up table (RestorePlaceholders), in which no entry has a
// target, so no pointer outlives its call and nothing a file declares reaches a setting.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/element_format.h"

enum class PlaceholderKind {
    Text,      // a text target (none: writes nothing, a value read is discarded)
    Variable,  // a 32-bit integer variable of the handler (none: writes nothing, reads are lost)
    Value,     // an integer held in the entry itself
};

struct Placeholder {
    const char* name = "";
    PlaceholderKind kind = PlaceholderKind::Text;
    std::string* text = nullptr;  // Text
    int32_t* variable = nullptr;  // Variable
    // Value. 64-bit so that sizes declared by a file can be checked before they are used.
    int64_t value = 0;
};

// The 16 of the C data engine, then the 6 of the game-ready output (game_ready_templates.h).
constexpr int PLACEHOLDER_COUNT = 22;
constexpr int USER_TEXT_BUFFERS = 8;
constexpr size_t USER_TEXT_MAX = 511;  // each user text buffer holds 512 bytes
constexpr size_t PLACEHOLDER_NAME_MAX = 999;

struct CDataState {
    std::array<Placeholder, PLACEHOLDER_COUNT> placeholders;
    // %user[1]% to %user[8]% (index 0 to 7), each at most USER_TEXT_MAX bytes.
    std::array<std::string, USER_TEXT_BUFFERS> userTexts;
    // Set by %+noerror%, cleared by %+endnoerror%; it stays as it is from one file to the next.
    int32_t noErrorFlag = 0;
};

extern CDataState CData;

// Start-up state of the engine (called by ResetProgramState).
void ResetCData();

// Puts every placeholder target and value back as they were at start-up: no text or variable
// target, values 0.
void RestorePlaceholders();

// The integer variables behind %sizex%, %sizey% (tiles for maps, pixels for bitmaps), %tilex%,
// %tiley%, %gfxmask% and %tilebase% while one handler runs.
struct PlaceholderVariables {
    int32_t sizeX = 0, sizeY = 0;
    int32_t tileX = 8, tileY = 8;
    int32_t gfxMask = -1, tileBase = 0;
};

// Restores the table on entry and again on exit, so that no entry is left pointing at a
// handler's local variables. Given an element format, the scope also points the integer
// variables at its own `variables`, which start from the format (its tile size, display mask
// and tile base; sizes 0), and fills the user text buffers from it (PrepareUserTexts): a writer
// then writes the format, and a reader finds in `variables` what its file declares.
class PlaceholderScope {
  public:
    PlaceholderScope() { RestorePlaceholders(); }
    explicit PlaceholderScope(const ElementFormat& format);
    ~PlaceholderScope() { RestorePlaceholders(); }
    PlaceholderScope(const PlaceholderScope&) = delete;
    PlaceholderScope& operator=(const PlaceholderScope&) = delete;

    PlaceholderVariables variables;
};

// Copies the current output format's user texts into the user text buffers.
void PrepareUserTexts();
// The format's own user texts when it has them, else the current output format's.
void PrepareUserTexts(const ElementFormat& format);
// Stores text into user text buffer n (1 to 8), cut to USER_TEXT_MAX bytes.
void SetUserText(int n, std::string_view text);

// The first entry named `name`, or none.
Placeholder* FindPlaceholder(std::string_view name);
// Points a text entry at `target` (none: the entry writes nothing and discards what is read).
void PointPlaceholderText(std::string_view name, std::string* target);
void PointPlaceholderVariable(std::string_view name, int32_t* target);
// Sets a value entry (size, memory, depth).
void SetPlaceholderValue(std::string_view name, int64_t value);
// The integer an entry holds (a value, or the variable it points at); 0 for text entries.
int64_t PlaceholderInteger(std::string_view name);

// Stores a value read from a file. A leading "$" reads the text as hexadecimal, "#" and a digit N
// as N raw bytes (N 1, 2 or 4, else "Binary tiping error"); "user[n]" copies the text into user
// text buffer n; then every entry of that name receives it: a text target the text, an integer
// the number the text starts with.
void SetPlaceholder(std::string_view name, std::string_view valueText);

// The number the text starts with, as the reader takes it: blanks, an optional sign and decimal
// digits; saturated to the 64-bit range.
int64_t LeadingDecimal(std::string_view text);
// Hexadecimal digits (either case, an optional "0x"), kept to their low 32 bits.
uint32_t LeadingHex(std::string_view text);

// Template commands are written "%name%". Returns the position just after the next command whose
// name starts with `prefix`, or the end of the text (conditional sections skip to their "+else"
// or "+end").
size_t SkipPastCommand(std::string_view text, size_t k, std::string_view prefix);
