#include "project/project_file.h"

// Interim: the project file arrives with its own change; until then a project loads empty and
// saving writes nothing.
bool LoadProject(const std::string&) {
    return true;
}
bool SaveProject(const std::string&) {
    return true;
}
