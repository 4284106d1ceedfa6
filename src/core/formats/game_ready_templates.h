// The templates of the game-ready output, part of every output format beside its kinds' sets:
// the C declaration of a compressed array, the header that declares a converted set (+header)
// and the assembly stub that gives binary files their symbols. They take the placeholders of
// the element they declare, and the game-ready ones: %bytes% (the bytes the array holds),
// %words% (a compressed array's words), %unpacked% (its bytes once unpacked), %compression%
// (lz77, rle, huff4, huff8), %macro% (the C name in capitals; in the header's start and end, the
// header's name) and %data% (the element's data file).
#pragma once

#include <array>
#include <cstdint>
#include <string>

// One slot per kind of output format set (KIND_COUNT of output_format.h, which holds these
// templates and checks that the counts agree).
constexpr int kGameReadyKindSlots = 6;

struct GameReadyTemplates {
    // Per kind (KIND_BITMAP to KIND_MAP; the other kinds are never compressed nor declared).
    std::array<std::string, kGameReadyKindSlots> packed;  // a compressed array's C declaration
    std::array<std::string, kGameReadyKindSlots> header;  // the header's text for an array
    std::array<std::string, kGameReadyKindSlots> headerPacked;  // ... for a compressed array
    std::array<std::string, kGameReadyKindSlots> stub;          // the stub's text for a binary file
    // The words of a compressed array: every_x before every n-th word, each word, the end.
    int32_t packedEvery = 0;
    std::string packedEveryX, packedElement, packedEnd;
    std::string headerStart, headerEnd;
    std::string stubStart, stubEnd;
    bool operator==(const GameReadyTemplates&) const = default;
};

// The texts of the built-in format "Standard".
GameReadyTemplates StandardGameReadyTemplates();

// The text field a format definition's key names: a kind's field in that kind's section
// ("packed", "header", "header_packed", "stub"), or a format-wide one in any place
// ("packed_element", "packed_every_x", "packed_end", "header_start", "header_end",
// "stub_start", "stub_end"); none for another key.
std::string* GameReadyKindField(GameReadyTemplates& templates, int kind, const std::string& key);
std::string* GameReadyFormatField(GameReadyTemplates& templates, const std::string& key);
// "packed_n_every" sets the count of words between separators.
bool IsGameReadyRepeatKey(const std::string& key);
