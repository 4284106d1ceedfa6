// Reading and writing the project file (".kpj"): a text file of three sections. The infos
// section holds the settings worth keeping and the files section the element table; the data
// section is free script text kept verbatim and written back unchanged. The infos and data
// sections are script statements, run by the interpreter when the project loads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/element.h"

struct ProjectFileState {
    // The data section as read "as text" (after its section line, to the end of the file);
    // written back at every save. None until a project with a data section is loaded.
    std::optional<std::string> DataSectionText;
};

extern ProjectFileState ProjectFile;

void ResetProjectFile();

// The project file's first line.
extern const char kProjectHeader[];

// Loads the project at path into the element table, the settings and the other tables. A
// missing or empty file leaves everything as it is and succeeds. Returns false when the file
// exists but could not be read whole as a project (it must then not be saved over), after a box
// that names the file and why, such as the first line it could not read; the tables are then
// left as they were (the data section text is forgotten either way).
bool LoadProject(const std::string& path);
// Writes the project file. An empty path asks for one first. False when nothing was written:
// the dialog was cancelled, or writing failed (after the "Unable to save the file %s." box).
bool SaveProject(const std::string& path);
// The same for a batch run, which has its path, unless the file holds exactly that text already:
// a run that changed nothing in the project then leaves the file and its date alone, so make and
// an open window see no change. True when the file holds the project.
bool SaveChangedProject(const std::string& path);
// The records of the files section of a project's text (LF line ends), as LoadProject would
// add them, without touching the element table.
std::vector<Element> ProjectElementsOf(const std::string& text);
// The text SaveProject writes, with LF line ends (the file gets CR LF).
std::string ProjectFileText();
// That text without its files section (the element table): the settings, formats, models,
// platform options and data section that the project holds.
std::string ProjectSettingsText();

// The position just after the first section line ".section name" (or otherName) of a project's
// text (LF line ends), matched on the line turned to lower case, whatever the blanks around its
// words; none without a match.
std::optional<std::size_t> FindSection(const std::string& text, const std::string& name,
                                       const std::optional<std::string>& otherName = {});

// The records of the older binary layout: the magic "Tessellatrix 02", a count and 560-byte
// records. None when bytes do not hold that layout whole.
std::optional<std::vector<Element>> ReadOldProject(const std::string& bytes);

// path unchanged when it ends with extension or its file name holds a "."; else path+extension.
std::string EnsureExtension(const std::string& path, const std::string& extension);
// The save dialog for a project; the chosen name gets ".kpj". Empty on Cancel.
std::string AskProjectSavePath();
// ProjectPath when it is set, else AskProjectSavePath().
std::string GetProjectSavePath();

using FileFilters = std::vector<std::pair<std::string, std::string>>;
// The common file dialogs ("To open a file", "To save a file"), opened at `startAt` (the file a
// field names) or else in the project's folder. Nothing on Cancel. A form that picks a file to
// read under the save dialog's title passes that title to the open dialog.
std::optional<std::string> ShowOpenDialog(const FileFilters& filters,
                                          const std::string& startAt = {},
                                          const char* title = "To open a file");
// The open dialog choosing one file or more; none on Cancel.
std::vector<std::string> ShowOpenFilesDialog(const FileFilters& filters,
                                             const std::string& startAt = {},
                                             const char* title = "To open a file");
std::optional<std::string> ShowSaveDialog(const FileFilters& filters,
                                          const std::string& startAt = {});
