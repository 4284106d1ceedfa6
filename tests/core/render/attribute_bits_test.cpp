#include "render/attribute_bits.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "formats/gba_platform.h"

// Until a person, a script or the project sets system.emulGBA, the GBA's text map (whose
// entries carry banks and mirrors) is drawn with its bits and the other map types are not;
// once set, the setting holds for every map type. The GBA options that take both fields out of
// the text map make it a map of tile numbers like the others.
TEST(DrawsAttributeBits, TextMapsByDefaultEveryMapOnceSet) {
    struct Case {
        int32_t emulGBA;
        int32_t paletteMask, mirrorMask;
        bool text, rotation, wide;  // MAP_TYPE_16, MAP_TYPE_8, MAP_TYPE_32
    } cases[] = {
        {EMUL_GBA_UNSET, 1, 1, true, false, false},
        {EMUL_GBA_UNSET, 0, 1, true, false, false},
        {EMUL_GBA_UNSET, 1, 0, true, false, false},
        {EMUL_GBA_UNSET, 0, 0, false, false, false},
        {0, 1, 1, false, false, false},
        {1, 1, 1, true, true, true},
        {1, 0, 0, true, true, true},
    };
    for (const Case& c : cases) {
        Settings.system.emulGBA = c.emulGBA;
        GBA.paletteMask = c.paletteMask;
        GBA.mirrorMask = c.mirrorMask;
        ApplyMasks();
        const std::string at = std::to_string(c.emulGBA) + " masks " +
                               std::to_string(c.paletteMask) + std::to_string(c.mirrorMask);
        EXPECT_EQ(DrawsAttributeBits(MAP_TYPE_16), c.text) << at;
        EXPECT_EQ(DrawsAttributeBits(MAP_TYPE_8), c.rotation) << at;
        EXPECT_EQ(DrawsAttributeBits(MAP_TYPE_32), c.wide) << at;
    }
    Settings.system.emulGBA = EMUL_GBA_UNSET;
    EXPECT_FALSE(DrawsAttributeBits(-1));
    EXPECT_FALSE(DrawsAttributeBits(3));
}
