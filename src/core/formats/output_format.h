// Output formats: named sets of text templates, one set per kind of element, that decide the
// exact text of the C files the engine writes and the shape it expects when reading them back.
// The built-in format "Standard" is format 0 from start-up; scripts define more. Selecting a
// format copies its texts into the current templates (Formats.templates) that the C data
// writer and reader use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/game_ready_templates.h"

// Kinds of template sets, in table order.
constexpr int KIND_EMPTY = 0;  // "empty"/"vide": never written
constexpr int KIND_BITMAP = 1;
constexpr int KIND_PALETTE = 2;
constexpr int KIND_TILESET = 3;
constexpr int KIND_MAP = 4;
constexpr int KIND_LIST = 5;  // "list"/"liste"
constexpr int KIND_COUNT = 6;
static_assert(KIND_COUNT == kGameReadyKindSlots);

struct TemplateSet {
    std::string declaration;  // written once before the elements
    int32_t n_every = 0;      // every_x is written before every n-th element (0: never)
    std::string every_x;
    std::string element;  // value formats ("element" in format definitions) for the kind's first,
                          // second and third width
    std::string element2;
    std::string element3;
    std::string line;  // after each row (maps, bitmaps) or tile (tilesets)
    std::string end;   // after the last element
    std::string ext;   // file name extension of the kind (".pal.c"), "" for the empty kind
    bool operator==(const TemplateSet&) const = default;
};

constexpr size_t FORMAT_NAME_MAX = 99;
constexpr int USER_TEXT_COUNT = 8;

struct OutputFormat {
    std::string name;  // at most 99 characters, compared byte for byte
    std::array<TemplateSet, KIND_COUNT> sets;
    std::string type8, type16, type32;                  // C types of 8-, 16- and 32-bit values
    std::string bits4, bits8;                           // defined but used by no writer
    std::string typesd;                                 // C type of list records
    std::array<std::string, USER_TEXT_COUNT + 1> user;  // user[1] to user[8]; user[0] unused
    GameReadyTemplates gameReady;  // compressed arrays, headers and assembly stubs
    bool operator==(const OutputFormat&) const = default;
};

struct FormatState {
    std::vector<OutputFormat> formats;  // the format table; grows as scripts define formats
    int current = 0;                    // index of the current format
    OutputFormat templates;             // the current templates (texts of the current format)
};

extern FormatState Formats;

// The built-in format "Standard".
OutputFormat StandardFormat();

// Start-up state: the table holds "Standard" only, selected. Called by ResetProgramState.
void ResetFormats();

// Copies the format's texts into the current templates and makes it current.
void SelectFormat(int format);
// Selects the format whose name equals `name` exactly; none: the warning "Format not found: %s"
// (a project or script may name a format no definition made), and the current format stays.
// Returns whether one was found.
bool ChoisitFormat(const std::string& name);
// Index of the format named `name` exactly, or -1.
int FindFormat(const std::string& name);
// When system.autoFormatSelection is on: selects the one format that declares the extension of
// `fileName` (compared without the ext's first character). No match, or more than one match
// (even within one format), keeps the current format.
void SelectFormatForFile(const std::string& fileName);

// The current format's user text n (1 to 8), as written into the current templates and into the
// current format's record, so that a later selection of the same format keeps it.
void SetCurrentUserText(int n, const std::string& text);

// Selects the format and the model that the project file named (PendingFormatName and
// PendingModelName of the `format` and `model` statements), each when its name is not empty.
// The main window does this when it opens; the batch modes right after loading the project.
void SelectPendingFormatAndModel();

// The I/O formats dialog: the formats' names in table order (the current one, Formats.current,
// selected). "OK" or a double click selects the chosen format and returns 1 (the dialog closes
// with 1); with no selection (-1) nothing happens and 0 is returned.
std::vector<std::string> FormatNames();
int ConfirmFormatsDialog(int index);

// The project file's line for the current format: "  Format = \"name\"\n\n".
std::string FormatProjectLine();
