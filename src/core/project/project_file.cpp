/*
 * Holds the project file's state and header text, and resets that state together with the path and
 * the remembered bytes.
 */
#include "project/project_file.h"

#include "project/project_file_as_read.h"
#include "project/project_path.h"

ProjectFileState ProjectFile;

const char kProjectHeader[] = "#Fichier de projet Tessellatrix\n";

void ResetProjectFile() {
    ProjectFile = ProjectFileState{};
    ProjectPath.clear();
    ForgetProjectFileRead();
}
