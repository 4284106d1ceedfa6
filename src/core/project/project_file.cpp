#include "project/project_file.h"

ProjectFileState ProjectFile;
std::optional<std::string>& DataSectionText = ProjectFile.DataSectionText;

void ResetProjectFile() {
    ProjectFile = ProjectFileState{};
}

// Interim: until the reader and writer land, a project loads empty and saving writes nothing.
bool LoadProject(const std::string&) {
    return true;
}
bool SaveProject(const std::string&) {
    return true;
}
