// Reading and writing the project file (".kpj"): a text file of three sections, the settings
// worth keeping (run as script statements at load), the element table, and a free section of
// user statements kept verbatim and written back unchanged.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProjectFileState {
    // The data section as read (after its section line, to the end of the file); written back
    // at every save. None until a project with a data section is loaded.
    std::optional<std::string> DataSectionText;
};

extern ProjectFileState ProjectFile;
extern std::optional<std::string>& DataSectionText;

void ResetProjectFile();

// Loads the project at path into the element table, the settings and the other tables. A
// missing or empty file leaves the project as it was and succeeds. Returns false when the file
// exists but could not be read as a project (it must then not be saved over).
bool LoadProject(const std::string& path);
// Writes the project file. An empty path asks for one first (cancelling writes nothing and
// returns false). False, after the "Unable to save the file %s." box, when writing failed.
bool SaveProject(const std::string& path);
// The bytes SaveProject writes (CR LF line ends).
std::string ProjectFileBytes();

// path unchanged when it ends with extension or its file name holds a "."; else path+extension.
std::string EnsureExtension(const std::string& path, const std::string& extension);
// The save dialog for a project; the chosen name gets ".kpj". Empty on Cancel.
std::string AskProjectSavePath();
// ProjectPath when it is set, else AskProjectSavePath().
std::string GetProjectSavePath();

using FileFilters = std::vector<std::pair<std::string, std::string>>;
// The common file dialogs ("To open a file", "To save a file"), starting in the project's
// folder. Nothing on Cancel.
std::optional<std::string> ShowOpenDialog(const FileFilters& filters);
std::optional<std::string> ShowSaveDialog(const FileFilters& filters);
