// What the creation forms' runs share: their boxes, the elements their lists choose, the question
// before another element's file is replaced, and the end of a run that runs out of memory.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "base/element.h"
#include "convert/set_ownership.h"

// Whether colour mode `mode` is one of the current platform's and has a palette.
bool PalettedMode(int mode);

// The images a form's source names: several separated by commas (image_set.h), unless a file
// has that whole name.
std::vector<std::string> SourceImages(const std::string& source);

// A form's refusal ("Oops...", error icon).
void Oops(const std::string& text);

// The project index of the n-th record of that type, or -1 when the list has no such entry.
int NthElement(int32_t type, int choice);
// Its record, or null.
const Element* NthRecord(int32_t type, int choice);

// A file of another element's set is replaced only when the person says so (No is the default).
bool MayReplace(const std::vector<ForeignSetFile>& foreign);

// A form's run that runs out of memory ends silently.
template <typename Run>
bool Guarded(Run run) {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        return false;
    }
}
