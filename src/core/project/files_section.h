// The files section of a project file: one block of key lines per element record.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "base/element.h"
#include "project/project_lines.h"

struct FilesSectionRead {
    // The first line after the section: the one after its End line, or the section line that
    // closed it.
    std::size_t end = 0;
    // The first line that the section could not take whole (a line it does not know, a key
    // line outside a record, a type it does not know), or the text ending before its End line.
    std::optional<ProjectDamage> damage;
};

// Reads the records of the files section whose first line is lines[first]. Each record goes to
// store once its block is complete; reading stops at the first damaged line.
FilesSectionRead ReadFilesSection(const std::vector<TextLine>& lines, std::size_t first,
                                  const std::function<void(const Element&)>& store);
