/*
 * Turns the choices made in a creation form into elements, image names and yes-or-no answers, and
 * puts up the form's boxes.
 */
#include "convert/creation_form_support.h"

#include <filesystem>

#include "base/file_io.h"
#include "base/host.h"
#include "convert/creation_form.h"
#include "convert/image_set.h"
#include "formats/platform.h"
#include "project/elements.h"

bool PalettedMode(int mode) {
    const Platform& platform = CurrentPlatform();
    // The range tests come first because they guard the index into `modes`.
    return mode >= 0 && mode < static_cast<int>(platform.modes.size()) &&
           platform.modes[static_cast<size_t>(mode)].paletteKind != PALETTE_DIRECT;
}

void Oops(const std::string& text) {
    ShowMessageBox("Oops...", text, MsgButtons::Ok, MsgIcon::Error);
}

int NthElement(int32_t type, int choice) {
    std::vector<int> indices = ElementsOfType(type);
    if (choice < 0 || choice >= static_cast<int>(indices.size())) {
        return -1;
    }
    return indices[static_cast<size_t>(choice)];
}

const Element* NthRecord(int32_t type, int choice) {
    int index = NthElement(type, choice);
    // The pointer leads into Project itself, not to a copy.
    return index >= 0 ? &Project[index] : nullptr;
}

bool MayReplace(const std::vector<ForeignSetFile>& foreign) {
    // With no foreign file, the answer is yes and no box appears.
    return foreign.empty() ||
           ShowMessageBox("Oops...", FormQuestionText(foreign), MsgButtons::YesNo, MsgIcon::Warning,
                          1) == MsgAnswer::Yes;
}

std::vector<std::string> SourceImages(const std::string& source) {
    std::error_code error;
    // The error_code overload makes a failed lookup count as "no such file" instead of throwing.
    return ImageSetNames(source, std::filesystem::exists(ResolvePath(source), error));
}
