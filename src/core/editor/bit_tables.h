// The bits window's layout (one check box per listed bit of a plane, from the plane's bit names
// and listed flags) and what a click on a box does to a block of values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/selection_operations.h"

constexpr int32_t kValueBits = 32;

using BitNames = std::array<std::string, kValueBits>;
using BitFlags = std::array<uint8_t, kValueBits>;

// One check box of the bits window, in client pixels.
struct BitBox {
    int32_t bit = 0;
    std::string caption;
    int32_t x = 0, y = 0, width = 0, height = 0;
};

constexpr int32_t kBitsWindowClientWidth = 130;

// The listed bits from bit 31 down to bit 0, stacked 16 pixels apart from y = 5.
std::vector<BitBox> BitsWindowBoxes(const BitNames& names, const BitFlags& listed);
// The boxes' height and a 5-pixel margin: an empty window is 5 pixels high.
int32_t BitsWindowClientHeight(const std::vector<BitBox>& boxes);

// Sets (or clears) the bits of mask in every value of the block except invisibleBlock and, when
// zeroMask is on, 0.
void ApplyBitToBlock(const ValueBlock& block, bool set, uint32_t mask, uint32_t invisibleBlock,
                     bool zeroMask);
uint32_t WithBit(uint32_t value, bool set, uint32_t mask);
