#include "app/outside_changes.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "app/batch_lock.h"
#include "app/window_commands.h"
#include "base/app_state.h"
#include "base/file_io.h"
#include "base/host.h"
#include "base/write_hooks.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_save.h"
#include "formats/output_format.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "project/project_path.h"

namespace fs = std::filesystem;

namespace {
constexpr char kWaitText[] = "Waiting for another run of Tessellatrix to finish writing";

struct FollowState {
    bool following = false;
    std::map<std::string, FileStamp> known;  // by absolute path
    std::unique_ptr<BatchFolderLock> lock;
    // Files the person chose to read again while a save of them was refused.
    std::set<std::string> reloadAsked;
    // The person chose to load the project again while the editor was open.
    bool reloadProjectAsked = false;
    // The person chose to keep the changes made here: later runs' elements are added to them
    // without asking again, until the project is saved or loaded.
    bool keepingMine = false;
    // Files of planes open in the editor that this program wrote itself, other than by the
    // editor's save (a conversion from the window over a map the editor holds): the plane is
    // read again, or the person asked, as for another run's change.
    std::set<std::string> rewrittenHere;
    // Asks the window to look at the files again soon (after a refused save).
    std::function<void()> lookAgain;
};

FollowState follow;

std::string Key(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(ResolvePath(path), ec);
    return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

bool ChangedOnDisk(const std::string& path) {
    auto found = follow.known.find(Key(path));
    return found != follow.known.end() && found->second != StampOf(path);
}

bool IsProjectFile(const std::string& path) {
    return !ProjectPath.empty() && Key(path) == Key(ProjectPath);
}

// Folders and records without a file have nothing on disk to follow.
bool HasFile(const Element& record) {
    return !record.IsFolder() && !record.file.empty();
}

// The elements whose file is path, in table order.
std::vector<int> ElementsOfFile(const std::string& path) {
    const std::string key = Key(path);
    std::vector<int> elements;
    for (int element = 0; element < Project.count(); ++element) {
        const Element& record = Project[element];
        if (HasFile(record) && Key(record.file) == key) {
            elements.push_back(element);
        }
    }
    return elements;
}

void RememberElementFiles(bool onlyNew) {
    for (const Element& record : Project.records) {
        if (!HasFile(record)) {
            continue;
        }
        if (!onlyNew || follow.known.find(Key(record.file)) == follow.known.end()) {
            RememberFile(record.file);
        }
    }
}

// The plane of the open editor that shows element, or -1.
int EditorPlaneOf(int element) {
    return App.EditorOpenFlag ? PlaneOfElement(element) : -1;
}

// The plane that shows element with unsaved edits, or -1.
int ModifiedPlaneOf(int element) {
    const int plane = EditorPlaneOf(element);
    if (plane < 0 || !CurrentEditor().undoHistory[size_t(plane)].Modified()) {
        return -1;
    }
    return plane;
}

// Whether a plane open in the editor shows the element whose file is path.
bool HeldByTheEditor(const std::string& path) {
    if (!App.EditorOpenFlag) {
        return false;
    }
    for (int element : ElementsOfFile(path)) {
        if (PlaneOfElement(element) >= 0) {
            return true;
        }
    }
    return false;
}

// As Open does it: a file that cannot be read as a project leaves a new, unnamed project, so
// that it is never saved over.
void ReloadProject() {
    const std::string path = ProjectPath;
    if (OpenProject(path)) {
        SelectPendingFormatAndModel();
        RememberFile(ProjectPath);
    }
    RememberElementFiles(false);
    follow.reloadProjectAsked = false;
    follow.keepingMine = false;
}

bool SameRecord(const Element& a, const Element& b) {
    return a.flags == b.flags && a.name == b.name && a.file == b.file && a.folder == b.folder;
}

bool Holds(const std::vector<Element>& records, const Element& record) {
    for (const Element& other : records) {
        if (SameRecord(other, record)) {
            return true;
        }
    }
    return false;
}

// Keeps the table as it is here and adds the records that the other run added to the project
// since this program last loaded or saved it. Records are only appended, so the indices the
// editor's planes hold stay valid.
void KeepAndAddTheirs() {
    std::optional<std::string> bytes = ReadWholeFile(ProjectPath);
    if (bytes) {
        const std::vector<Element> before = ProjectElementsOf(SavedProjectText());
        for (const Element& record : ProjectElementsOf(TextFromFile(*bytes))) {
            if (!Holds(before, record) && !Holds(Project.records, record)) {
                AddElement(record);
            }
        }
    }
    RememberFile(ProjectPath);
    RememberElementFiles(true);
    follow.keepingMine = true;
}

bool AskedToReload(const std::string& question) {
    return ShowMessageBox("Question", question, MsgButtons::YesNo, MsgIcon::Warning, 1) ==
           MsgAnswer::Yes;
}

// Reload or keep, for a project changed both here and outside.
bool ChoosesReload() {
    return !follow.keepingMine && AskedToReload(ProjectChangedQuestion(ProjectPath));
}

// The safe writes' question before they replace a file: an element file that another run
// changed while a plane here holds unsaved edits of it is not replaced without asking.
bool MayReplace(const std::string& path) {
    if (!follow.following || IsProjectFile(path) || !ChangedOnDisk(path)) {
        return true;
    }
    for (int element : ElementsOfFile(path)) {
        if (ModifiedPlaneOf(element) < 0) {
            continue;
        }
        const Element& record = Project[element];
        if (AskedToReload(ElementChangedQuestion(record.name, record.file))) {
            // Read again once the save that asked has ended, not in its middle.
            follow.reloadAsked.insert(Key(path));
            if (follow.lookAgain) {
                follow.lookAgain();
            }
            return false;
        }
        break;
    }
    RememberFile(path);
    return true;
}
}  // namespace

FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    if (::stat(ResolvePath(path).c_str(), &info) != 0) {
        return stamp;
    }
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.fileNumber = info.st_ino;
    return stamp;
}

void FollowProject() {
    if (!follow.following) {
        follow.following = true;
        SetProjectFolderLocker(
            [] {
                const std::string project = ProjectPath.empty() ? "./project" : ProjectPath;
                follow.lock = std::make_unique<BatchFolderLock>(
                    project, [] { return CurrentHost().Progress(kWaitText, 0, 0); });
                if (!follow.lock->Acquired()) {
                    follow.lock.reset();
                    return false;
                }
                return true;
            },
            [] { follow.lock.reset(); });
        SetWrittenFileObserver([](const std::string& path) {
            RememberFile(path);
            if (IsProjectFile(path)) {
                follow.keepingMine = false;  // the choice held until this save
            } else if (HeldByTheEditor(path) && !EditorWritesAPlane()) {
                follow.rewrittenHere.insert(Key(path));
                if (follow.lookAgain) {
                    follow.lookAgain();  // after the write, not in its middle
                }
            }
        });
        SetReplaceCheck(MayReplace);
    }
    if (!ProjectPath.empty()) {
        RememberFile(ProjectPath);
    }
    RememberElementFiles(true);
}

void StopFollowingProject() {
    SetProjectFolderLocker({}, {});
    SetWrittenFileObserver({});
    SetReplaceCheck({});
    follow = FollowState{};
}

void SetLookAgainRequest(std::function<void()> request) {
    follow.lookAgain = std::move(request);
}

void RememberFile(const std::string& path) {
    follow.known[Key(path)] = StampOf(path);
}

std::vector<std::string> FollowedFiles() {
    std::vector<std::string> files;
    if (!ProjectPath.empty()) {
        files.push_back(Key(ProjectPath));
    }
    for (const Element& record : Project.records) {
        if (HasFile(record)) {
            files.push_back(Key(record.file));
        }
    }
    return files;
}

OutsideChanges FindOutsideChanges() {
    OutsideChanges changes;
    if (!follow.following) {
        return changes;
    }
    changes.project = !ProjectPath.empty() && ChangedOnDisk(ProjectPath);
    for (int element = 0; element < Project.count(); ++element) {
        const Element& record = Project[element];
        if (!HasFile(record)) {
            continue;
        }
        const std::string key = Key(record.file);
        if (ChangedOnDisk(record.file) || follow.reloadAsked.count(key) != 0 ||
            follow.rewrittenHere.count(key) != 0) {
            changes.elements.push_back(element);
        }
    }
    return changes;
}

ProjectOutcome HandleProjectChangedOutside() {
    if (App.EditorOpenFlag) {
        return ProjectOutcome::Waiting;
    }
    if (follow.reloadProjectAsked || !ProjectChangedSinceSaved() || ChoosesReload()) {
        ReloadProject();
        return ProjectOutcome::Reloaded;
    }
    KeepAndAddTheirs();
    return ProjectOutcome::Kept;
}

void HandleElementChangedOutside(int element) {
    if (element < 0 || element >= Project.count() || Project[element].IsFolder()) {
        return;
    }
    const std::string file = Project[element].file;
    const int plane = EditorPlaneOf(element);
    const bool asked = follow.reloadAsked.erase(Key(file)) != 0;
    const bool here = follow.rewrittenHere.erase(Key(file)) != 0;
    const std::string question = here ? ElementRewrittenQuestion(Project[element].name, file)
                                      : ElementChangedQuestion(Project[element].name, file);
    if (plane >= 0 && (asked || ModifiedPlaneOf(element) < 0 || AskedToReload(question))) {
        ReloadPlane(plane);
    }
    RememberFile(file);
}

SaveDecision MaySaveProject(const std::string& target) {
    if (!follow.following || !IsProjectFile(target) || !ChangedOnDisk(ProjectPath)) {
        return SaveDecision::Write;
    }
    if (!ProjectChangedSinceSaved()) {
        // Nothing of ours to write: the file holds the newer project. It is loaded again now,
        // or when the editor has closed.
        if (!App.EditorOpenFlag) {
            ReloadProject();
        }
        return SaveDecision::OnDisk;
    }
    if (ChoosesReload()) {
        if (App.EditorOpenFlag) {
            follow.reloadProjectAsked = true;
            return SaveDecision::Refused;
        }
        ReloadProject();
        return SaveDecision::OnDisk;
    }
    KeepAndAddTheirs();
    return SaveDecision::Write;
}

std::string ProjectChangedQuestion(const std::string& projectPath) {
    return "The project file " + projectPath +
           " was changed by another run of Tessellatrix, and this window holds changes of the "
           "project that are not saved.\nYes: load the project again and lose the changes made "
           "here.\nNo: keep the changes made here, add the elements the other run added, and "
           "save over the file.";
}

std::string ElementRewrittenQuestion(const std::string& elementName, const std::string& file) {
    return "The file " + file + " of " + elementName +
           " was written again by a conversion, and the map editor holds changes of it that are "
           "not saved.\nYes: read the file again and lose the changes made here.\nNo: keep the "
           "changes made here (saving them replaces the converted file).";
}

std::string ElementChangedQuestion(const std::string& elementName, const std::string& file) {
    return "The file " + file + " of " + elementName +
           " was changed by another run of Tessellatrix, and the map editor holds changes of it "
           "that are not saved.\nYes: read the file again and lose the changes made here.\nNo: "
           "keep the changes made here and save over the file.";
}
