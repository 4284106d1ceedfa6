#include "project/project_file.h"

#include "project/project_file_as_read.h"
#include "project/project_path.h"

ProjectFileState ProjectFile;
std::optional<std::string>& DataSectionText = ProjectFile.DataSectionText;

const char kProjectHeader[] = "#Fichier de projet Tessellatrix\n";

void ResetProjectFile() {
    ProjectFile = ProjectFileState{};
    ProjectPath.clear();
    ForgetProjectFileRead();
}
