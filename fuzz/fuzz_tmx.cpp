// Hostile TMX maps and TSX tilesets. The first byte picks what reads the rest: 0 the map reader
// (an external tileset it names is the sample TSX), 1 the tileset reader, 2 the whole import
// with the sample tileset hero as util=, 3 the whole import converting the map's tiles. The
// sample files (the converted hero and its export as sample.tmx, sample.tsx and
// sample.tiles.png) sit beside the input. A map that reads must hold every layer whole: its
// width x height cells, within the reader's limits.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "interchange/tmx_commands.h"
#include "interchange/tmx_import.h"
#include "interchange/tmx_limits.h"
#include "interchange/tmx_reader.h"
#include "project/elements.h"

namespace {
// The sample export, made once; later inputs get the same bytes.
void WriteTmxSample() {
    static const std::vector<std::pair<std::string, std::string>> files = [] {
        WriteSampleFiles();
        AddInputElement(TYPE_MAP, "hero", "hero.map.c");
        ExportElementsAsTmx({"hero"}, "sample.tmx");
        Project.records.pop_back();  // each input starts from an empty project
        std::vector<std::pair<std::string, std::string>> bytes;
        for (const char* name : {"sample.tsx", "sample.tiles.png"}) {
            bytes.emplace_back(name, ReadInputFile(name));
        }
        return bytes;
    }();
    WriteSampleFiles();
    for (const auto& [name, bytes] : files) {
        WriteInputFile(name, bytes);
    }
}

void CheckWhole(const TmxMap& map) {
    const int64_t cells = int64_t(map.width) * map.height;
    bool whole = map.width >= 1 && map.height >= 1 && cells <= kTmxMaxCells;
    for (const TmxTileLayer& layer : map.tileLayers) {
        whole = whole && int64_t(layer.gids.size()) == cells;
    }
    if (!whole) {
        std::fprintf(stderr, "tmx: a map was read with layers that do not fill it\n");
        std::abort();
    }
}

void ReadPicked(const PickedInput& input) {
    InputScope scope;
    WriteTmxSample();
    std::string error;
    switch (input.pick % 4) {
        case 0: {
            std::optional<TmxMap> map = ReadTmx(
                input.rest, "",
                [](const std::string&) -> std::optional<std::string> {
                    return ReadInputFile("sample.tsx");
                },
                error);
            if (map) {
                CheckWhole(*map);
            }
            break;
        }
        case 1:
            ReadTsx(input.rest, "", error);
            break;
        default:
            WriteInputFile("fuzz.tmx", input.rest);
            AddInputElement(TYPE_TILESET, "hero", "hero.til.c");
            ImportTmx("fuzz.tmx", input.pick % 4 == 2 ? "util=hero" : "+16c");
            break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const std::optional<PickedInput> input = SplitPick(data, size)) {
        ReadPicked(*input);
    }
    return 0;
}
