// What every fuzz harness shares: a host that answers each box with its default button and
// cancels every dialog, and a private temporary folder, emptied before each input, that is the
// current directory while the reader runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/element.h"

// For one input: puts the program back in its start-up state, installs the answering host and
// enters the emptied temporary folder; at its end, goes back to the folder the fuzzer started
// in (libFuzzer names its corpus and artifacts relative to it).
class InputScope {
  public:
    InputScope();
    ~InputScope();
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;
};
// An input whose first byte picks what the harness does (a way to read, or flags) and whose rest
// is the file or text it reads.
struct PickedInput {
    uint8_t pick;
    std::string_view rest;
};
// The input split so; nothing for an empty input, which has no first byte.
std::optional<PickedInput> SplitPick(const uint8_t* data, size_t size);
// Writes a file of exactly these bytes in the current folder.
void WriteInputFile(const std::string& name, std::string_view bytes);
std::string_view AsBytes(const uint8_t* data, size_t size);

// A 16 x 16 picture of a few colours, some of them transparent, as PNG bytes.
std::string SamplePng();
// Converts SamplePng (saved as hero.png in the current folder) into a tileset, its palette and
// map, and a bitmap; the element files land in the current folder.
void ConvertSample();

// Inside an InputScope: writes the sample's tileset hero.til.c, palette hero.pal.c, map
// hero.map.c and bitmap pic.bmp.c (made by ConvertSample on the first call only) into the
// current folder; the project stays empty.
void WriteSampleFiles();
// The whole file, or nothing when it cannot be read.
std::string ReadInputFile(const std::string& name);
// Adds an element of this type, name and file to the project; returns its index.
int AddInputElement(ElementType type, const std::string& name, const std::string& file);
// An object list of two objects whose blocks come from the sample tileset hero.til.c.
std::string SampleListText();

// What the editor harnesses open, inside an InputScope: the sample files (WriteSampleFiles),
// hero2.map.c (a copy of the sample map) and the list enemies.lst.c in the current folder, the
// maps "hero" and "hero2" and the list "enemies" in the project.
struct EditorSample {
    int map = -1;     // hero.map.c
    int second = -1;  // hero2.map.c
    int list = -1;    // enemies.lst.c
};
EditorSample MakeEditorSample();
// Lays the open editor's window out (a small view) and draws one frame, as the window does on
// its timer.
void DrawEditorFrame();

// An InputScope in which MakeEditorSample has made what the editor harnesses open.
class EditorInputScope : public InputScope {
  public:
    const EditorSample sample = MakeEditorSample();
};
