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
// Name and contents of each converted sample, held in memory because every InputScope empties the
// folder the files were made in.
struct SampleFiles {
    std::vector<std::pair<std::string, std::string>> files;
};

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& name) {
    std::string bytes;
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            bytes.append(buffer, n);
        }
        std::fclose(f);
    }
    return bytes;
}

// Converts the samples on the first call and serves later inputs from memory, sparing them the
// conversion.
const SampleFiles& Samples() {
    static const SampleFiles samples = [] {
        InputScope scope;
        ConvertSample();
        SampleFiles s;
        for (const char* name : {"hero.til.c", "hero.pal.c", "hero.map.c", "pic.bmp.c"}) {
            s.files.emplace_back(name, ReadAll(name));
        }
        return s;
    }();
    return samples;
}

// Returns the index of the element just appended, the last one, for looking it up in Project.
int AddElement(ElementType type, const std::string& file) {
    Element e;
    e.name = "fuzz";
    e.file = file;
    e.flags = type;
    AppendElement(e);
    return Project.count() - 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // Comes before this input's own scope: on the first call Samples opens and closes a scope
    // itself, and closing it leaves the temporary folder.
    const SampleFiles& samples = Samples();
    InputScope scope;
    for (const auto& [name, bytes] : samples.files) {
        WriteInputFile(name, bytes);
    }
    const std::string file = "fuzz.c";
    WriteInputFile(file, AsBytes(data + 1, size - 1));
    PaletteEntries palette{};
    std::vector<uint32_t> pixels, map;
    ObjectList list;
    // The top bit of the same byte is also the loaders' last argument: 1 picks LoadTileset with it
    // clear, 0x85 (133, 22 * 6 + 1) picks it with it set.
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
            LoadMap(&palette, pixels, map, Project[AddElement(TYPE_CARTE, file)]);
            break;
        case 4:
            // The list is a local, so the global pointer to it is cleared again before this
            // function returns.
            ObjectLists.current = &list;
            LoadList(&palette, pixels, Project[AddElement(TYPE_LISTE, file)]);
            ObjectLists.current = nullptr;
            break;
        default:
            LoadPaletteScaled(palette, file, true, true);
            break;
    }
    return 0;
}
