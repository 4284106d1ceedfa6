// The main window's commands whose rules need no window: the project commands of the File menu
// (New, Open, Save, Save as), the close request and Quit without saving, the help files and the
// files opened from the tree. The desktop module calls these and shows what they leave behind;
// they reach the person only through the host.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The caption's fixed start; the window adds the project's file name after it.
extern const char kMainCaption[];
extern const char kWelcomeText[];
// The banner text of long work.
extern const char kBusyText[];

// "Tessellatrix 1.00b - game.kpj", or "... - (new project)" when ProjectPath is empty.
std::string MainWindowCaption();

// The interactive start: the engine's start-up with the project named by the command words.
// A project that exists but could not be read is never saved over: the window then starts with
// a new, unnamed project (the reason was shown while loading). "--edit NAME" is kept for the
// window to take once it has started (edit_at_start.h).
void StartDesktopSession(const std::vector<std::string>& words);

// Remembers the project as it is now on disk (after loading or saving), so that Quit without
// saving can tell whether anything would be lost.
void RememberSavedProject();
bool ProjectChangedSinceSaved();
// The project text as last loaded or saved (LF line ends).
const std::string& SavedProjectText();

// The question of New and Open ("Do you want to save the project frist?"). True when the command
// may go on: No, or Yes with the project saved. Cancel, a cancelled save dialog or a failed save
// stop it, so nothing unsaved is discarded.
bool SaveBeforeReplacing();
// New: after the question, the element table is emptied and ProjectPath cleared. Settings,
// default folders, formats, models and the data section are kept. True when it was cleared.
bool NewProjectCommand();
// Open: after the question, the open dialog; the chosen project is loaded and becomes the
// project. A project that could not be read leaves a new, unnamed project, so the unreadable
// file is never saved over. True when a project was opened.
bool OpenProjectCommand();
// Its two halves, for a window that shows the loading as long work: the question and the
// dialog (nothing when the command stops there), then the loading.
std::optional<std::string> AskProjectToOpen();
bool OpenProject(const std::string& path);
// Save (Ctrl+S): to ProjectPath, or to the path the save dialog gives (it becomes ProjectPath).
bool SaveProjectCommand();
// Save as...: always asks for the path first.
bool SaveProjectAsCommand();

// The window's close request. False (the window stays open) while the map editor is open, when
// the onquit label returned 0, when the save dialog was cancelled, or when saving failed. True
// when the project was saved and the window may close.
bool CloseRequest();
// Quit without saving (Ctrl+Q). False while the map editor is open, when onquit returned 0, or
// when the project changed since it was saved and the person chose not to lose the changes.
bool QuitWithoutSavingRequest();

// Documentation (F1): opens the manual (HelpFilePath). False when it is missing or nothing
// could open it.
bool OpenManual();
// User help (F3): opens the file named by the UserHelp setting, or explains what it is for.
// False when the file exists but nothing could open it.
bool OpenUserHelp();
// The About box.
void ShowAboutBox();

// Opens an element's data file, a base image or a companion script with the desktop's handler
// ("View the code", "Base file", a double click on a non-map element). False when the file does
// not exist or nothing could open it.
bool OpenElementFile(const std::string& path);
// The map's companion script ("Config." > "Delete"): moved to the trash. True when it is gone.
bool DeleteCompanionScript(const std::string& mapFile);
// Whether the file exists (after the Windows path rules), as the tree's menus need to know.
bool ElementFileExists(const std::string& path);

// After a creation form added `addedCount` records (the last ones of the table): the one the
// window selects and shows, the map when the form made one (the converted image as the console
// shows it), else the first record it added. -1 when it added none.
int ElementShownAfterCreation(int addedCount);

void ResetWindowCommands();
