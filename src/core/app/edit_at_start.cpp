/*
 * Keeps one requested name in a file-level variable until it is taken and looked up among the
 * project's elements, so the project must be loaded before the take.
 */
#include "app/edit_at_start.h"

#include "base/host.h"
#include "project/elements.h"

namespace {
std::string requestedName;
}  // namespace

void RequestEditAtStart(const std::string& name) {
    requestedName = name;
}

int TakeElementToEditAtStart() {
    const std::string name = requestedName;
    // Cleared before the lookup, so a name that is not found is reported once.
    requestedName.clear();
    if (name.empty()) {
        return -1;
    }
    for (ElementType type : {TYPE_MAP, TYPE_LIST}) {
        if (int element = FindElement(type, name); element >= 0) {
            return element;
        }
    }
    ShowMessageBox("Error", "There is no map or list named " + name + " in the project.",
                   MsgButtons::Ok, MsgIcon::Error);
    return -1;
}

void ResetEditAtStart() {
    requestedName.clear();
}
