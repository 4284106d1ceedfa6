// Hex mode: the active map plane shows the hexadecimal value of every cell in 16 x 16 cells, and
// the pattern is typed in a box instead of picked from the panel.
#pragma once

#include <string_view>

// Ctrl+H: flips ModeHexa.Enabled; entering gives the active plane 16 x 16 cells, leaving gives
// it back its block size, and gives every map plane back the snap grid it had when the mode
// began (the view raises a grid smaller than the 16 x 16 cells to them), unless the grid was
// changed to another one meanwhile.
void ToggleHexMode();
// ModeHexa.Enabled from a script: switches as Ctrl+H does when the value differs.
void SetHexMode(bool enabled);
// The pattern box was edited: its leading hexadecimal digits become the current pattern.
void SetPatternFromHexText(std::string_view text);
