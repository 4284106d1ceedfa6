/*
 * Decides whether map entries are drawn with their attribute bits: a set emulGBA wins, otherwise
 * the current platform's layout for the map type decides.
 */
#include "render/attribute_bits.h"

#include "base/settings.h"
#include "formats/platform.h"

namespace {
bool EntriesCarryAttributes(int mapType) {
    const Platform* platform = Platforms.current;
    // With no platform, or no layout for this type, the answer is off.
    if (platform == nullptr || mapType < 0 ||
        static_cast<size_t>(mapType) >= platform->mapLayouts.size()) {
        return false;
    }
    const MapEntryLayout& layout = platform->mapLayouts[static_cast<size_t>(mapType)];
    return (layout.paletteMask | layout.hMirrorMask | layout.vMirrorMask) != 0;
}
}  // namespace

bool DrawsAttributeBits(int mapType) {
    const int32_t chosen = Settings.system.emulGBA;
    if (chosen == EMUL_GBA_UNSET) {
        return EntriesCarryAttributes(mapType);
    }
    return chosen != 0;
}
