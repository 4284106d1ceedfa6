#include "convert/image_loading.h"

std::vector<uint32_t> SourcePalette;
int32_t SourcePaletteUsed = 0;

void ResetImageLoading() {
    SourcePalette.clear();
    SourcePaletteUsed = 0;
}
