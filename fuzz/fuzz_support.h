// What every fuzz harness shares: a host that answers each box with its default button and
// cancels every dialog, and a private temporary folder, emptied before each input, that is the
// current directory while the reader runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
// Writes a file of exactly these bytes in the current folder.
void WriteInputFile(const std::string& name, std::string_view bytes);
std::string_view AsBytes(const uint8_t* data, size_t size);

// A 16 x 16 picture of a few colours, some of them transparent, as PNG bytes.
std::string SamplePng();
// Converts SamplePng (saved as hero.png in the current folder) into a tileset, its palette and
// map, and a bitmap; the element files land in the current folder.
void ConvertSample();
