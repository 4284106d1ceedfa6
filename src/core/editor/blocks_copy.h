// "OK" of the "Blocks copy" dialog: copies, moves or stamps rectangles of cells given by
// numbers (cells of the maps themselves, whatever the view's scroll).
#pragma once

#include <string>

// The dialog's fields as typed: decimal cell numbers; a size field "*" means 1024. A pair
// counts as given only when both of its fields are non-empty.
struct BlocksCopyFields {
    std::string sourceX, sourceY;
    std::string width, height;
    std::string destinationX, destinationY;
    bool onlyActive = false;
};

// - no source and no destination: "The supplied informations are insufficient." (title
//   "Error"), the dialog stays;
// - source and size: the rectangle is copied into the clipboard as a selection would be (1024
//   cells or more either way: "The copy size is limited to 1024x1024...", the dialog stays);
// - source, size and destination: the cells are moved (the source becomes 0) on each map plane;
// - a destination without source, or a source without size: the clipboard (or the current
//   pattern) is stamped there over the given size or the clipboard's own, tiled.
// Returns true when the dialog closes.
bool RunBlocksCopy(const BlocksCopyFields& fields);
