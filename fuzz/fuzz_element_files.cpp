// C data files through the element loaders. The first byte picks the loader; the rest is the
// file. A valid tileset hero.til.c, palette hero.pal.c and bitmap pic.bmp.c sit beside it, so a
// map or list that links to them gets past its link.
#include <string>
#include <vector>

#include "formats/element_files.h"
#include "formats/object_list.h"
#include "fuzz_support.h"
#include "project/elements.h"

namespace {
// Reads the file with the loader its first byte picks.
void LoadPicked(const PickedInput& input) {
    InputScope scope;
    WriteSampleFiles();
    const std::string file = "fuzz.c";
    WriteInputFile(file, input.rest);
    PaletteEntries palette{};
    std::vector<uint32_t> pixels, map;
    ObjectList list;
    switch (input.pick % 6) {
        case 0:
            LoadPaletteScaled(CurrentElementFormat(), palette, file, false);
            break;
        case 1:
            LoadTileset(CurrentElementFormat(), &palette, pixels, file, input.pick & 0x80);
            break;
        case 2:
            LoadBitmap(CurrentElementFormat(), &palette, pixels, file, input.pick & 0x80);
            break;
        case 3:
            LoadMap(CurrentElementFormat(), &palette, pixels, map,
                    Project[AddInputElement(TYPE_MAP, "fuzz", file)]);
            break;
        case 4:
            LoadObjectList(CurrentElementFormat(), &palette, pixels, list,
                           Project[AddInputElement(TYPE_LIST, "fuzz", file)]);
            break;
        default:
            LoadPaletteScaled(CurrentElementFormat(), palette, file, true);
            break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const std::optional<PickedInput> input = SplitPick(data, size)) {
        LoadPicked(*input);
    }
    return 0;
}
