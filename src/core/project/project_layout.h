// The whole layout of a project file's text: where its sections are, its element records, and
// the first line that keeps the reader from taking the file whole. A file taken in part would
// be saved back without what was left out, so such a file is refused instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/element.h"
#include "project/project_lines.h"

struct ProjectLayout {
    // The positions just after the infos and data section lines, when the file has them.
    std::optional<std::size_t> infos;
    std::optional<std::size_t> data;
    // The records of the files section, in the file's order.
    std::vector<Element> records;
};

// text is a project file "as text" (LF line ends) whose first line is the header. After it come
// sections, with only blank and comment lines outside them: the infos section (script
// statements up to its End statement), the files section (closed by its End line) and the data
// section (free text to the end of the file). Each may come once; the files section must be
// there, since the program always writes it. Anything else is the damage that is returned.
std::variant<ProjectLayout, ProjectDamage> ReadProjectLayout(const std::string& text);
