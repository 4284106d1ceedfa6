// The bits window's logic: which value its check boxes show, what a click on one does, and the
// per-plane bit tables it is built from (editor.bits, set up with their defaults on first use).
#pragma once

#include <cstdint>
#include <vector>

#include "editor/bit_tables.h"

// Fills every plane's bit names and listed flags with the defaults, unless that was done.
void EnsureBitTables();
// The "Bits display" item: creates the window on first use (the tables are then set up), else
// shows or hides it.
void ShowBitsWindow();
// The active plane's first clipboard value while a clipboard is held, else the current pattern.
uint32_t BitsShownValue();
// The value the check boxes show from now on.
void RefreshBits(uint32_t value);
// A click on a check box (mask = 1 << bit): every value of the active plane's clipboard slot
// that is neither editor.invisibleblock nor 0 (while bits.zeromask is on) gets the bit set or
// cleared; without a clipboard the current pattern gets it.
void ApplyBit(bool set, uint32_t mask);
// The check boxes of the active plane.
std::vector<BitBox> ActiveBitBoxes();
