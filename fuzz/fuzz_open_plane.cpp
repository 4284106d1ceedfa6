// A hostile map or object list file opened through the editor's own open path, as a person
// opening it from the project or adding it as a background would. The first byte picks how (0:
// the map the editor opens on, 1: a map added as a background plane, 2: a list added as a list
// plane); the rest is the file. The sample tileset, palette and map sit beside it. A plane that
// opens is made active and drawn, saved back through the platform's writer, and the saved file
// must open again with the same size, cells and objects.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_save.h"
#include "fuzz_support.h"

namespace {
// What a save must keep of a plane: its size, cells and objects. The list writer orders the
// objects by position, so they are compared as a set of records.
struct PlaneContents {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> cells;
    std::vector<std::vector<uint8_t>> objects;
    bool operator==(const PlaneContents&) const = default;
};

PlaneContents ContentsOf(int plane) {
    const MapPlane& record = CurrentEditor().planes[size_t(plane)];
    PlaneContents contents{record.widthCells, record.heightCells, record.cells, {}};
    const ObjectList& list = record.list;
    for (int32_t i = 0; record.IsList() && i < list.count; ++i) {
        const uint8_t* bytes = list.Record(i);
        contents.objects.emplace_back(bytes, bytes + list.recordSize);
    }
    std::sort(contents.objects.begin(), contents.objects.end());
    return contents;
}

// Opens the hostile element the chosen way, makes its plane active and draws a frame; the
// plane it became, or -1.
int OpenAndDraw(int how, const EditorSample& sample, int hostile) {
    int plane = -1;
    if (how == 0) {
        plane = OpenEditor(hostile) ? 0 : -1;
    } else if (OpenEditor(sample.map) && AddBackground(hostile) == OPEN_DONE) {
        plane = PlaneOfElement(hostile);
    }
    if (plane >= 0) {
        SetActivePlane(plane);
        DrawEditorFrame();
    }
    return plane;
}

// Opens the hostile file the way its first byte picks; a plane that opens is saved, and what
// was saved must open again as it was.
void OpenSaveAndReopen(const PickedInput& input) {
    const EditorInputScope scope;
    const EditorSample& sample = scope.sample;
    const int how = input.pick % 3;
    const bool list = how == 2;
    const std::string file = list ? "fuzz.lst.c" : "fuzz.map.c";
    WriteInputFile(file, input.rest);
    const int hostile = AddInputElement(list ? TYPE_LIST : TYPE_MAP, "fuzz", file);
    const int plane = OpenAndDraw(how, sample, hostile);
    const bool saved = plane >= 0 && SavePlane(plane);
    const PlaneContents before = saved ? ContentsOf(plane) : PlaneContents{};
    ReleaseEditor();
    // What the writer made of the plane reads back the same way, and as it was.
    if (saved) {
        const int again = OpenAndDraw(how, sample, hostile);
        if (again < 0 || !(ContentsOf(again) == before)) {
            std::fprintf(stderr, "open plane: the saved plane does not read back as it was\n");
            std::abort();
        }
        ReleaseEditor();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const std::optional<PickedInput> input = SplitPick(data, size)) {
        OpenSaveAndReopen(*input);
    }
    return 0;
}
