// The header of a converted set (+header) and the assembly stub of its binary files, gathered
// while the set's element files are written: each writer adds its array's entries through the
// current format's game-ready templates (game_ready_templates.h) with its own placeholders, and
// the conversion writes BASE.h, and BASE.s when a file is binary, beside the set.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/output_format.h"

struct Element;

struct SetHeaderText {
    std::array<std::string, KIND_COUNT> header;  // each kind's entries
    std::array<std::string, KIND_COUNT> stub;
    bool HasStub() const;
};

// While a gathering lives, the element writers add their entries to it (the innermost one when
// gatherings nest). A gathering that does not write files (writeFiles false) only asks the
// writers for their entries: they compute them and write nothing.
class SetHeaderGathering {
  public:
    explicit SetHeaderGathering(bool writeFiles = true);
    ~SetHeaderGathering();
    SetHeaderGathering(const SetHeaderGathering&) = delete;
    SetHeaderGathering& operator=(const SetHeaderGathering&) = delete;

    const SetHeaderText& Text() const { return text_; }

  private:
    friend void AddSetHeaderEntries(int kind, const Element& element, int64_t bytes, bool packed);
    friend bool ElementWritesFiles();
    SetHeaderText text_;
    bool writeFiles_;
    SetHeaderGathering* outer_;
};

// Called by an element writer with its placeholders pointed (%name% its C name): the array's
// header entry and, for a binary file, its stub entry, when a gathering is open. Sets %bytes%,
// %macro% and %data%.
void AddSetHeaderEntries(int kind, const Element& element, int64_t bytes, bool packed);
// False inside a gathering that writes no files.
bool ElementWritesFiles();

// The C name in capitals, for macro names.
std::string MacroName(const std::string& cName);

// BASE.h from the gathered entries (palette, tileset, bitmap, map), and BASE.s when one of them
// is binary, through WriteFileSafely; `source` is the image (%file%). False when a file could not
// be written (its box said why).
bool WriteSetHeader(const std::string& base, const std::string& source, const SetHeaderText& text);
