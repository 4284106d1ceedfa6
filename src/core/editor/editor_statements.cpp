// Script statements that reach the open editor's planes: Maps.Add, maps.reset, maps.link,
// Maps.ScrollRate, Maps.Grid, Maps.AddCondition, Maps.EmulGBA, the Maps.Visible array and
// Editor.Move. A plane number written in an argument is 1-based; the statement's own index
// (maps[2].grid) arrives 0-based in ScriptState.currentIndex.
#include <cstdlib>
#include <cstring>

#include "base/text_values.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/plane_properties.h"
#include "editor/window_placement.h"
#include "project/elements.h"
#include "script/script_identifiers.h"
#include "script/script_state.h"

namespace {
// The plane the statement's index names, or null.
MapPlane* IndexedPlane() {
    MapEditor& editor = CurrentEditor();
    const int index = ScriptState.currentIndex;
    // HasPlane is tested before the element is taken, so a statement with an index that names no
    // plane ends in null and its handler returns without effect. The pointer reaches into the
    // editor's own planes, so what a handler writes through it changes the open plane directly.
    return editor.HasPlane(index) ? &editor.planes[size_t(index)] : nullptr;
}

bool HasArgument(const char* text) {
    return *SkipBlanks(text) != '\0';
}

int32_t DecimalArgument(const char* text) {
    // strtol stops at the first character that is not a decimal digit and gives 0 when there is
    // none, so missing or unreadable text looks like 0 to MapsGrid.
    return int32_t(std::strtol(SkipBlanks(text), nullptr, 10));
}

void MapsAdd(const char* arguments) {
    MapEditor& editor = CurrentEditor();
    const char* position = SkipBlanks(arguments);
    std::optional<std::string> name = TakeQuoted(position);
    if (!editor.open || !name) {
        return;
    }
    // Folders and elements of other types are passed over even when their name matches, and the
    // first map or list with that name wins.
    int element = -1;
    for (int i = 0; i < Project.count(); ++i) {
        const Element& record = Project[i];
        if (!record.IsFolder() && (record.Type() == TYPE_MAP || record.Type() == TYPE_LIST) &&
            record.name == *name) {
            element = i;
            break;
        }
    }
    if (element < 0) {
        return;
    }
    const char* slotText = NextArgument(position);
    // Scripts count planes from 1: "3" becomes slot 2. Without a second argument the slot is -1,
    // which fails the test below and leads to OpenMapPlane.
    const int slot = HasArgument(slotText) ? ParseValue(slotText) - 1 : -1;
    // Only a slot that already holds a plane is reopened in place. An empty or out-of-range slot
    // is not an error: the element is opened through OpenMapPlane, without passing the number on.
    if (slot >= 0 && slot < MAX_PLANES && editor.HasPlane(slot)) {
        ReopenPlane(element, slot);
        return;
    }
    OpenMapPlane(element);
}

void MapsReset(const char* /*arguments*/) {
    ResetPlanes();
}

void MapsLink(const char* arguments) {
    ApplyLinksText(arguments);
}

void MapsScrollRate(const char* arguments) {
    MapPlane* plane = IndexedPlane();
    if (!plane) {
        return;
    }
    const double x = ParseReal(arguments);
    const char* second = NextArgument(SkipBlanks(arguments));
    // Each rate is taken only when positive, so "0, 2" changes the vertical rate alone and "2"
    // leaves the vertical one as it was.
    if (x > 0) {
        plane->scrollRateX = x;
    }
    if (HasArgument(second)) {
        const double y = ParseReal(second);
        if (y > 0) {
            plane->scrollRateY = y;
        }
    }
}

void MapsGrid(const char* arguments) {
    MapPlane* plane = IndexedPlane();
    if (!plane) {
        return;
    }
    const int32_t x = DecimalArgument(arguments);
    const char* second = NextArgument(SkipBlanks(arguments));
    const int32_t y = HasArgument(second) ? DecimalArgument(second) : 0;
    if (x > 0) {
        plane->snapWidth = x;
    }
    // Unlike the scroll rate, a missing height follows the width: "8" gives 8 x 8, while "0, 4"
    // keeps the old width and sets the height to 4.
    plane->snapHeight = y > 0 ? y : plane->snapWidth;
}

void MapsAddCondition(const char* arguments) {
    if (!IndexedPlane()) {
        return;
    }
    const char* p = SkipBlanks(arguments);
    const int32_t low = ParseValue(p);
    p = NextArgument(p);
    const int32_t high = ParseValue(p);
    p = NextArgument(p);
    const int32_t replacement = ParseValue(p);
    const size_t length = std::strlen(arguments);
    PlaneCondition condition;
    condition.low = low;
    condition.high = high;
    // Stored as the distance from the replacement up to low: low 16 and replacement 100 give -84.
    // The subtraction is done unsigned so that extreme values wrap instead of overflowing a signed
    // integer.
    condition.delta = int32_t(uint32_t(low) - uint32_t(replacement));
    // The flag is read from the very last character of the whole argument text, so a blank after
    // the "=" leaves it off.
    condition.doNotIncrement = length > 0 && arguments[length - 1] == '=' ? 1 : 0;
    AddPlaneCondition(ScriptState.currentIndex, condition);
}

void MapsEmulGba(const char* arguments) {
    if (MapPlane* plane = IndexedPlane()) {
        plane->gbaBits = ParseValue(SkipBlanks(arguments)) != 0;
    }
}

void EditorMove(const char* arguments) {
    if (std::optional<WindowGeometry> asked = ReadWindowGeometry(arguments, true)) {
        // This only records the wish; text that gives no geometry leaves an earlier request in
        // place.
        CurrentEditor().requestedGeometry = *asked;
    }
}

ScriptArray& VisibleArray() {
    // A function-local static is built on the first call, which kMapsStatements makes below during
    // static initialisation. It keeps the address of the flags from that moment, so their storage
    // must not move afterwards.
    static ScriptArray array{MAX_PLANES, PROP_INT, CurrentEditor().visibleFlag.data()};
    return array;
}

// Several names lead to one handler ("grille", "stepping" and "grid" all reach MapsGrid), so a
// change to a handler shows under each of its names.
const ScriptRegistration kMapsStatements("maps",
                                         {
                                             HandlerProperty("ajoute", MapsAdd),
                                             HandlerProperty("reinit", MapsReset),
                                             HandlerProperty("liemap", MapsLink),
                                             HandlerProperty("vitessedefil", MapsScrollRate),
                                             HandlerProperty("ajcondition", MapsAddCondition),
                                             HandlerProperty("grille", MapsGrid),
                                             HandlerProperty("add", MapsAdd),
                                             HandlerProperty("reset", MapsReset),
                                             HandlerProperty("link", MapsLink),
                                             HandlerProperty("scrollrate", MapsScrollRate),
                                             HandlerProperty("addcondition", MapsAddCondition),
                                             HandlerProperty("stepping", MapsGrid),
                                             HandlerProperty("grid", MapsGrid),
                                             ArrayProperty("visible", &VisibleArray()),
                                             HandlerProperty("emulgba", MapsEmulGba),
                                         });

const ScriptRegistration kEditorStatements("editor", {
                                                         HandlerProperty("deplace", EditorMove),
                                                         HandlerProperty("move", EditorMove),
                                                     });
}  // namespace
