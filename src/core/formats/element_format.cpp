/*
 * Takes the colour mode and tile size from the global settings; other fields keep their defaults.
 */
#include "formats/element_format.h"

#include "base/settings.h"
#include "formats/platform.h"

ElementFormat CurrentElementFormat() {
    ElementFormat format;
    format.colourMode = Platforms.currentMode;
    format.tileWidth = Settings.convert.tilex;
    format.tileHeight = Settings.convert.tiley;
    return format;
}
