// A hostile companion script of the map the editor opens: the input is hero.map.spt, which
// OpenEditor runs as it would the state script the editor wrote (planes added, conditions,
// links, bits, specimen, view and window settings). A second map and an object list are in the
// project for Maps.Add to reach. The editor then draws a frame with what the script set and
// writes its own state script; fresh editors opened on what it wrote must write it again.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/session_script.h"
#include "fuzz_support.h"

namespace {
// A fresh editor opened on `script` as the companion script: the state script it then writes,
// after a frame; nothing when it did not open.
std::optional<std::string> Reopened(const EditorSample& sample, const std::string& script) {
    WriteInputFile("hero.map.spt", script);
    if (!OpenEditor(sample.map)) {
        return std::nullopt;
    }
    DrawEditorFrame();
    std::string state = SessionScriptText();
    ReleaseEditor();
    return state;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const EditorInputScope scope;
    const EditorSample& sample = scope.sample;
    const std::optional<std::string> first = Reopened(sample, std::string(AsBytes(data, size)));
    if (!first) {
        return 0;
    }
    // What the editor writes, it reads back: after one round (a shown bits window also writes
    // its position) the state script stays the same.
    const std::optional<std::string> second = Reopened(sample, *first);
    const std::optional<std::string> third = second ? Reopened(sample, *second) : std::nullopt;
    if (!second || third != second) {
        std::fprintf(stderr, "session script: the state script does not read back:\n%s\nthen\n%s\n",
                     second.value_or("(not opened)").c_str(),
                     third.value_or("(not opened)").c_str());
        std::abort();
    }
    return 0;
}
