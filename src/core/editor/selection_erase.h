// Delete on a map plane: the cells that "select same" chose are set back to the empty value, as
// one undo step, and the selection is dropped. Nothing happens without a selection on the active
// plane (or when the plane changed size since it was made).
#pragma once

#include <cstdint>

struct EditorDocument;

// Returns how many cells changed.
int64_t EraseCellSelection(EditorDocument& document);
