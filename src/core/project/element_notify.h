// Helpers shared by the element table's source files: the installed tree observer and the
// length limits of record fields.
#pragma once

#include <string>

#include "project/elements.h"

ProjectObserver* CurrentProjectObserver();
void NotifyRebuild();
void NotifyRenamed(int index);
void NotifyMoved(int index);

// name cut to 30 characters, a folder text cut to the 32 of the record's field.
std::string CutName(const std::string& text);
std::string CutFolderField(const std::string& text);
