// A hostile map or object list file opened through the editor's own open path, as a person
// opening it from the project or adding it as a background would. The first byte picks how (0:
// the map the editor opens on, 1: a map added as a background plane, 2: a list added as a list
// plane); the rest is the file. The sample tileset, palette and map sit beside it. A plane that
// opens is made active and drawn, saved back through the platform's writer, and the saved file
// is opened once more.
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_save.h"
#include "fuzz_support.h"

namespace {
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    InputScope scope;
    const EditorSample sample = MakeEditorSample();
    const int how = data[0] % 3;
    const bool list = how == 2;
    const std::string file = list ? "fuzz.lst.c" : "fuzz.map.c";
    WriteInputFile(file, AsBytes(data + 1, size - 1));
    const int hostile = AddInputElement(list ? TYPE_LISTE : TYPE_CARTE, "fuzz", file);
    const int plane = OpenAndDraw(how, sample, hostile);
    const bool saved = plane >= 0 && SavePlane(plane);
    ReleaseEditor();
    // What the writer made of the plane is read back the same way.
    if (saved) {
        OpenAndDraw(how, sample, hostile);
        ReleaseEditor();
    }
    return 0;
}
