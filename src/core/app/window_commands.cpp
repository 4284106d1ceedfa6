/*
 * Carries out the main window's project, quit and file commands, asking through message boxes and
 * dialogs and mostly returning whether the caller may go on. Every save passes through
 * WriteProject, which takes the folder lock and lets MaySaveProject decide before anything is
 * written. The text kept in savedProjectText is the base for detecting unsaved changes, so it has
 * to be refreshed after a load, a save or a new project.
 */
#include "app/window_commands.h"

#include <filesystem>
#include <system_error>

#include "app/command_line.h"
#include "app/edit_at_start.h"
#include "app/interrupted_writes.h"
#include "app/outside_changes.h"
#include "app/recovery_offer.h"
#include "app/startup.h"
#include "base/app_state.h"
#include "base/file_io.h"
#include "base/host.h"
#include "base/install_paths.h"
#include "base/settings.h"
#include "base/text_values.h"
#include "base/write_hooks.h"
#include "project/element_notify.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "project/project_path.h"
#include "script/script_events.h"

namespace fs = std::filesystem;

const char kMainCaption[] = "Tessellatrix 1.00b";
const char kWelcomeText[] = "Welcome! Please select an element...";
const char kBusyText[] = "Please wait...";

namespace {
// The project text as last loaded or saved; compared with what a save would write now.
std::string savedProjectText;

// An empty path, or an error while looking, counts as a missing file.
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// Writes the project under the folder's lock, once what another run changed in the file was
// dealt with (which may leave nothing to write).
bool WriteProject(const std::string& path) {
    // Held until the function returns, so the check for outside changes and the write happen under
    // one lock and another run that respects it cannot write in between.
    ProjectWriteLock lock;
    if (!lock.Held()) {
        ShowSaveFailure(path, kFolderLockRefused);
        return false;
    }
    switch (MaySaveProject(path)) {
        case SaveDecision::Write:
            return SaveProject(path);
        // Counts as success although nothing is written, since the file already holds everything;
        // SaveTo then goes on as after a real save.
        case SaveDecision::OnDisk:
            return true;
        case SaveDecision::Refused:
            break;
    }
    return false;
}

// Saves to path and, when that worked, takes it as the project's path.
bool SaveTo(const std::string& path) {
    // An empty path means no file was chosen. The project's path and remembered text change only
    // after success, so a failed "Save as" leaves the project tied to its old file.
    if (path.empty() || !WriteProject(path)) {
        return false;
    }
    SetProjectPath(path);
    RememberSavedProject();
    return true;
}

// The empty project is remembered as saved, so quitting straight afterwards finds no changes to
// warn about.
void StartNewProject() {
    ClearProject();
    ProjectPath.clear();
    RememberSavedProject();
}
}  // namespace

std::string MainWindowCaption() {
    std::string name = ProjectPath.empty() ? std::string("(new project)")
                                           : fs::path(ProjectPath).filename().string();
    return std::string(kMainCaption) + " - " + name;
}

void StartDesktopSession(const std::vector<std::string>& words) {
    const CommandLineParts parts = CommandLineFromArguments(words);
    StartEngine(parts);
    // Has to follow StartEngine, whose reset of the program state would otherwise drop the
    // request.
    RequestEditAtStart(parts.editElement);
    if (App.projectFailed) {
        // This also empties ProjectPath, so the recovery offer below is skipped for a project that
        // could not be read.
        StartNewProject();
        App.projectFailed = false;
    }
    RememberSavedProject();
    if (!ProjectPath.empty()) {
        OfferRecoveryCopies();
    }
}

void RememberSavedProject() {
    savedProjectText = ProjectFileText();
}

const std::string& SavedProjectText() {
    return savedProjectText;
}

bool ProjectChangedSinceSaved() {
    // Compares whole texts instead of tracking edits, so a change that was put back by hand counts
    // as no change.
    return ProjectFileText() != savedProjectText;
}

bool SaveBeforeReplacing() {
    MsgAnswer answer = ShowMessageBox("Attention", "Do you want to save the project frist?",
                                      MsgButtons::YesNoCancel, MsgIcon::Information);
    if (answer == MsgAnswer::Cancel) {
        return false;
    }
    if (answer == MsgAnswer::Yes) {
        std::string path = GetProjectSavePath();
        // A failed or refused write stops the command while the old project is still in memory.
        if (path.empty() || !WriteProject(path)) {
            return false;
        }
    }
    return true;
}

bool NewProjectCommand() {
    if (!SaveBeforeReplacing()) {
        return false;
    }
    StartNewProject();
    return true;
}

std::optional<std::string> AskProjectToOpen() {
    if (!SaveBeforeReplacing()) {
        return std::nullopt;
    }
    return ShowOpenDialog({{"Tessellatrix project files *.kpj", "*.kpj"}});
}

bool OpenProjectCommand() {
    std::optional<std::string> path = AskProjectToOpen();
    return path && OpenProject(*path);
}

bool OpenProject(const std::string& path) {
    // The project's folder becomes the current directory first, as at start-up, so that the
    // project's own statements find their files the same way in both cases.
    ClearProject();
    SetProjectPath(path);
    // Runs before LoadProject, so that files left half replaced by a stopped run are settled
    // before they are read.
    SettleInterruptedWrites(ProjectPath);
    if (!LoadProject(ProjectPath)) {
        // ProjectPath already names the unreadable file at this point; clearing it keeps the next
        // save from going over that file.
        StartNewProject();
        return false;
    }
    // Before the window shows the elements, so that it shows restored files.
    OfferRecoveryCopies();
    NotifyRebuild();
    // Taken after the load and the recovery offer, so the text compared later is that of the
    // project as the window first shows it.
    RememberSavedProject();
    return true;
}

bool SaveProjectCommand() {
    return SaveTo(GetProjectSavePath());
}

bool SaveProjectAsCommand() {
    return SaveTo(AskProjectSavePath());
}

bool CloseRequest() {
    // The editor flag is tested first, so the quit event does not run while the editor is open.
    if (App.EditorOpenFlag || !RunQuitEvent()) {
        return false;
    }
    // The save comes after the quit event, so project changes made by that script are saved too.
    // It happens even when nothing changed.
    std::string path = GetProjectSavePath();
    return SaveTo(path);
}

bool QuitWithoutSavingRequest() {
    if (App.EditorOpenFlag || !RunQuitEvent()) {
        return false;
    }
    // Tested after the quit event, so changes its script made to the project also bring up the
    // warning.
    if (!ProjectChangedSinceSaved()) {
        return true;
    }
    MsgAnswer answer = ShowMessageBox(
        "Attention",
        "The project has changed since it was last saved.\nQuit without saving the changes?",
        MsgButtons::YesNo, MsgIcon::Warning, 1);
    return answer == MsgAnswer::Yes;
}

bool OpenManual() {
    std::string path = HelpFilePath();
    return !path.empty() && CurrentHost().OpenDocument(path);
}

bool OpenUserHelp() {
    const std::string& file = Settings.project.UserHelp;
    // The setting may be a relative name; it is resolved both for this test and for opening.
    if (ElementFileExists(file)) {
        return CurrentHost().OpenDocument(ResolvePath(file));
    }
    ShowMessageBox(file,
                   "You are trying to access the personnal help file (but it doesn't exist).\nYou "
                   "can write everything in this file as important informations on the project it "
                   "is distributed with.\nBy default, it is called lisezmoi.htm (but you can "
                   "change it!).",
                   MsgButtons::Ok, MsgIcon::Information);
    return true;
}

void ShowAboutBox() {
    ShowMessageBox("About",
                   "Tessellatrix\nGame Boy Advance graphics toolkit\n\nVersion 1.00a (build 0.05)",
                   MsgButtons::Ok, MsgIcon::Information);
}

bool ElementFileExists(const std::string& path) {
    return !path.empty() && Exists(ResolvePath(path));
}

bool OpenElementFile(const std::string& path) {
    return ElementFileExists(path) && CurrentHost().OpenDocument(ResolvePath(path));
}

// Without a companion script this returns false and the host is not asked to move anything.
bool DeleteCompanionScript(const std::string& mapFile) {
    std::string script = ElementScriptName(mapFile);
    return ElementFileExists(script) && CurrentHost().MoveToTrash(ResolvePath(script));
}

// New records sit at the end of the table. With 10 records and 3 added, first is 7 and records 7
// to 9 are searched: a map at 8 gives 8, no map gives 7. An addedCount above the table's size
// gives -1, which keeps first from going negative.
int ElementShownAfterCreation(int addedCount) {
    const int count = Project.count();
    if (addedCount <= 0 || addedCount > count) {
        return -1;
    }
    const int first = count - addedCount;
    for (int i = first; i < count; ++i) {
        if (!Project[i].IsFolder() && Project[i].Type() == TYPE_MAP) {
            return i;
        }
    }
    return first;
}

void ResetWindowCommands() {
    savedProjectText.clear();
}
