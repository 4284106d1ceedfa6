// C data files through the element loaders. The first byte picks the loader; the rest is the
// file. A valid tileset hero.til.c, palette hero.pal.c and bitmap pic.bmp.c sit beside it, so a
// map or list that links to them gets past its link.
#include <string>
#include <vector>

#include "formats/element_files.h"
#include "formats/object_list.h"
#include "fuzz_support.h"
#include "project/elements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    InputScope scope;
    WriteSampleFiles();
    const std::string file = "fuzz.c";
    WriteInputFile(file, AsBytes(data + 1, size - 1));
    PaletteEntries palette{};
    std::vector<uint32_t> pixels, map;
    ObjectList list;
    switch (data[0] % 6) {
        case 0:
            LoadPaletteScaled(palette, file, false, false);
            break;
        case 1:
            LoadTileset(&palette, pixels, file, data[0] & 0x80);
            break;
        case 2:
            LoadBitmap(&palette, pixels, file, data[0] & 0x80);
            break;
        case 3:
            LoadMap(&palette, pixels, map, Project[AddInputElement(TYPE_CARTE, "fuzz", file)]);
            break;
        case 4:
            ObjectLists.current = &list;
            LoadList(&palette, pixels, Project[AddInputElement(TYPE_LISTE, "fuzz", file)]);
            ObjectLists.current = nullptr;
            break;
        default:
            LoadPaletteScaled(palette, file, true, true);
            break;
    }
    return 0;
}
