// A hostile companion script of the map the editor opens: the input is hero.map.spt, which
// OpenEditor runs as it would the state script the editor wrote (planes added, conditions,
// links, bits, specimen, view and window settings). A second map and an object list are in the
// project for Maps.Add to reach. The editor then draws a frame with what the script set, writes
// its own state script, and a fresh editor opens again on that script.
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/session_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScope scope;
    const EditorSample sample = MakeEditorSample();
    WriteInputFile("hero.map.spt", AsBytes(data, size));
    if (!OpenEditor(sample.map)) {
        return 0;
    }
    DrawEditorFrame();
    const std::string state = SessionScriptText();
    ReleaseEditor();
    WriteInputFile("hero.map.spt", state);
    if (OpenEditor(sample.map)) {
        DrawEditorFrame();
        ReleaseEditor();
    }
    return 0;
}
