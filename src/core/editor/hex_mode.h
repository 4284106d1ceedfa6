// Hex mode: the active map plane shows the hexadecimal value of every cell in 16 x 16 cells, and
// the pattern is typed in a box instead of picked from the panel.
#pragma once

#include <cstdint>
#include <string_view>

// Ctrl+H: flips ModeHexa.Enabled; entering gives the active plane 16 x 16 cells, leaving gives
// it back its block size, and gives every map plane back the snap grid it had when the mode
// began (the view raises a grid smaller than the 16 x 16 cells to them), unless the grid was
// changed to another one meanwhile.
void ToggleHexMode();
// The snap grid plane `plane` has outside hex mode: while the mode lasts, the grid it had when
// the mode began (unless the grid was changed to another one meanwhile), else its own. The
// session script keeps this one.
struct GridSize {
    int32_t width = 0, height = 0;
};
GridSize GridOutsideHexMode(int plane);
// The grids kept by the last entry into hex mode are forgotten (the editor opens afresh).
void ForgetHexModeGrids();
// ModeHexa.Enabled from a script: switches as Ctrl+H does when the value differs.
void SetHexMode(bool enabled);
// The pattern box was edited: its leading hexadecimal digits become the current pattern.
void SetPatternFromHexText(std::string_view text);
