// The operations the tree view and the main window run on the element table.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/file_io.h"
#include "base/host.h"
#include "project/element_notify.h"
#include "project/elements.h"
#include "project/name_clash.h"

namespace fs = std::filesystem;

namespace {
// Opening the file tests read permission as well as presence. Directories are ruled out first
// because on some systems fopen succeeds on them.
bool FileCanBeRead(const std::string& path) {
    std::string resolved = ResolvePath(path);
    std::error_code ec;
    if (resolved.empty() || fs::is_directory(resolved, ec)) {
        return false;
    }
    std::FILE* file = std::fopen(resolved.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::fclose(file);
    return true;
}

// Weaker than FileCanBeRead: a directory or a file without read permission also counts. Through
// the error_code overload a failed lookup gives false instead of an exception.
bool FileExists(const std::string& path) {
    std::string resolved = ResolvePath(path);
    std::error_code ec;
    return !resolved.empty() && fs::exists(resolved, ec);
}

// Flag and text are cleared together: ParentOf looks at the flag, while FolderHasContents and
// DeleteFolder compare only the text, so leftover text would still count as being inside.
void LeaveFolder(Element& record) {
    record.flags &= ~FLAG_IN_FOLDER;
    record.folder.clear();
}

void PutInFolder(Element& record, const std::string& folder) {
    record.flags |= FLAG_IN_FOLDER;
    record.folder = CutFolderField(folder);
}

// Takes record index out and adds it again, so it is placed (and named) afresh.
int ReAdd(int index, Element record) {
    // The by-value record outlives the removal of its table entry. Its new index may differ from
    // the old one, so whatever follows has to use the one returned.
    RemoveElement(index);
    return AddElement(std::move(record));
}

bool FolderHasContents(const std::string& name) {
    for (const Element& record : Project.records) {
        if (record.folder == name) {
            return true;
        }
    }
    return false;
}

// Whether folder record `folder` lies, at any depth, inside folder record `ancestor`.
bool IsInside(int folder, int ancestor) {
    int current = folder;
    // Climbs parent by parent until ancestor or a record outside any folder is reached. A chain
    // without repeats is never longer than count(), so only a cycle can use up the steps.
    for (int steps = 0; steps <= Project.count(); ++steps) {
        TreeParent parent = ParentOf(current);
        if (parent.kind != TreeParent::Folder) {
            return false;
        }
        if (parent.folderIndex == ancestor) {
            return true;
        }
        current = parent.folderIndex;
    }
    return false;  // a cycle of folders that does not pass through ancestor
}

// The duplicate's own file: beside the source file, named after the duplicate, with the source
// file's extension; the separator is the one the source path uses.
std::string DuplicateFilePath(const std::string& sourceFile, const std::string& name) {
    // Either separator is accepted and the last one counts: "gfx\old.bmp" with the name "new"
    // gives "gfx\new.bmp". A source without a separator gives just the name and extension.
    std::size_t cut = sourceFile.find_last_of("\\/");
    std::string path;
    if (cut != std::string::npos && cut > 0) {
        path = sourceFile.substr(0, cut) + sourceFile[cut];
    } else if (cut == 0) {
        path = sourceFile.substr(0, 1);
    }
    path += name;
    std::string extension = FileExtension(sourceFile);
    if (!extension.empty()) {
        path += "." + extension;
    }
    return path;
}

void FinishDuplicate(int index, const std::string& text) {
    // Cleared before either way out, so a later rename of a record at this index is treated as an
    // ordinary one.
    Elements.pendingDuplicate = -1;
    if (text.empty()) {
        RemoveElement(index);
        return;
    }
    Element record = Project[index];
    // A name that another record has is refused: the copy keeps the free name it was given.
    if (std::string name = CutName(text); !RefuseTakenElementName(index, record.Type(), name)) {
        record.name = name;
    }
    RemoveElement(index);
    std::string newFile = DuplicateFilePath(record.file, record.name);
    std::string target = ResolvePath(newFile);
    std::error_code ec;
    // A file already at the target is not overwritten; the duplicate then simply points at it.
    if (!fs::exists(target, ec)) {
        // A copy that fails leaves the duplicate pointing at a missing file, without a message.
        fs::copy_file(ResolvePath(record.file), target, ec);
    }
    record.file = newFile;
    NotifyRenamed(AddElement(std::move(record)));
}
}  // namespace

void DeleteElement(int index) {
    if (index < 0 || index >= Project.count()) {
        return;
    }
    const Element& record = Project[index];
    if (record.IsFolder()) {
        if (FolderHasContents(record.name)) {
            MsgAnswer answer = ShowMessageBox(
                "Attention!",
                "This folder isn't empty! You should first delete the elements which are "
                "inside\nDo you REALLY want to delete it?",
                MsgButtons::YesNo, MsgIcon::Warning, 1);
            if (answer != MsgAnswer::Yes) {
                return;
            }
        }
        DeleteFolder(index);
        return;
    }
    // The question comes only when there is a readable file; otherwise the record goes at once. No
    // removes the record and keeps the file, while Cancel changes nothing.
    if (FileCanBeRead(record.file)) {
        MsgAnswer answer = ShowMessageBox(
            "Question",
            "Erase this element definately, the associated file (" + record.file + ") also?",
            MsgButtons::YesNoCancel, MsgIcon::Information, 1);
        if (answer == MsgAnswer::Cancel) {
            return;
        }
        if (answer == MsgAnswer::Yes) {
            // A file that cannot go to the trash stays; the record is removed all the same.
            CurrentHost().MoveToTrash(ResolvePath(record.file));
        }
    }
    RemoveElement(index);
}

// Removes the folder and its subfolders at every depth, but keeps the elements in them, which only
// lose their folder. If folder A holds map m and folder B, and B holds bitmap b, then A and B go
// while m and b stay. The pending list holds folders whose contents are still to be found.
void DeleteFolder(int index) {
    if (index < 0 || index >= Project.count() || !Project[index].IsFolder()) {
        return;
    }
    // Everything to release and remove is found first, so removals do not shift what is still
    // to be visited; a folder is visited once even when folder names form a cycle.
    std::vector<bool> removeFolder(static_cast<std::size_t>(Project.count()), false);
    std::vector<bool> release(static_cast<std::size_t>(Project.count()), false);
    std::vector<int> pending{index};
    removeFolder[static_cast<std::size_t>(index)] = true;
    while (!pending.empty()) {
        int folder = pending.back();
        pending.pop_back();
        const std::string name = Project[folder].name;
        for (int j = 0; j < Project.count(); ++j) {
            if (j == folder || Project[j].folder != name) {
                continue;
            }
            std::size_t at = static_cast<std::size_t>(j);
            if (Project[j].IsFolder()) {
                if (!removeFolder[at]) {
                    removeFolder[at] = true;
                    pending.push_back(j);
                }
            } else {
                release[at] = true;
            }
        }
    }
    // Releasing comes before the removals, because both flag lists are indexed by positions in the
    // unchanged table.
    for (int j = 0; j < Project.count(); ++j) {
        if (release[static_cast<std::size_t>(j)]) {
            LeaveFolder(Project[j]);
        }
    }
    // Going from the back, a removal shifts only records already handled, so the flags still fit
    // the lower indices.
    for (int j = Project.count() - 1; j >= 0; --j) {
        if (removeFolder[static_cast<std::size_t>(j)]) {
            RemoveElement(j);
        }
    }
    NotifyRebuild();
}

void RenameElement(int index, const std::string& text) {
    if (index < 0 || index >= Project.count()) {
        return;
    }
    // Tested before the empty text check: for a pending duplicate empty text means dropping it,
    // for an ordinary rename it means no change.
    if (index == Elements.pendingDuplicate) {
        FinishDuplicate(index, text);
        return;
    }
    if (text.empty()) {
        return;
    }
    std::string name = CutName(text);
    if (Project[index].IsFolder()) {
        if (RefuseTakenFolderName(index, name)) {
            return;
        }
        // Contents refer to their folder by name, not by index. The old name is therefore saved
        // before it is overwritten, and the records and default folder slots holding it are
        // rewritten; otherwise they would stay tied to a name the folder no longer has.
        std::string old = Project[index].name;
        Project[index].name = name;
        for (Element& record : Project.records) {
            if (record.folder == old) {
                record.folder = CutFolderField(name);
            }
        }
        for (std::string& slot : DefFolder) {
            if (slot == old) {
                slot = name;
            }
        }
        NotifyRebuild();
        NotifyRenamed(index);
        return;
    }
    if (RefuseTakenElementName(index, Project[index].Type(), name)) {
        return;
    }
    // A folder is renamed in place, but an element is taken out and added again, so the observer
    // is told the index that ReAdd returns.
    Element record = Project[index];
    record.name = name;
    NotifyRenamed(ReAdd(index, std::move(record)));
}

// The copy still names the source's file. pendingDuplicate makes the next RenameElement on its
// index go to FinishDuplicate, which gives it a file of its own. Folders and indices out of range
// give -1.
int DuplicateElement(int index) {
    if (index < 0 || index >= Project.count() || Project[index].IsFolder()) {
        return -1;
    }
    Element copy = Project[index];
    MakeUniqueName(copy, false);
    int added = AddElement(std::move(copy));
    Elements.pendingDuplicate = added;
    return added;
}

// Reduces the drop to three cases: out of the folder, onto a category, or into a folder. Folders
// are then changed in place and the observer notified, while elements go through ReAdd.
void MoveByDrop(int dragged, const DropTarget& dropped) {
    if (dropped.kind == DropTarget::Outside || dragged < 0 || dragged >= Project.count()) {
        return;
    }
    if (dropped.kind == DropTarget::Record &&
        (dropped.index < 0 || dropped.index >= Project.count())) {
        return;
    }
    DropTarget target = dropped;
    if (target.kind == DropTarget::Record && target.index != dragged &&
        !Project[target.index].IsFolder()) {
        // Dropped on a record: the drop goes to the record's parent.
        TreeParent parent = ParentOf(target.index);
        if (parent.kind == TreeParent::Category) {
            target = DropTarget{DropTarget::Category, parent.category, -1};
        } else if (parent.kind == TreeParent::Folder) {
            target = DropTarget{DropTarget::Record, TYPE_NONE, parent.folderIndex};
        } else {
            target = DropTarget{DropTarget::NoItem, TYPE_NONE, -1};
        }
    }
    // The second test uses dropped, not target, so that only a record dropped on itself leaves its
    // folder here. A folder dropped on one of its own contents goes on to the check further down.
    if (target.kind == DropTarget::NoItem ||
        (dropped.kind == DropTarget::Record && dropped.index == dragged)) {
        LeaveFolder(Project[dragged]);
        NotifyRebuild();
        return;
    }
    Element& record = Project[dragged];
    if (record.IsFolder()) {
        if (target.kind == DropTarget::Category) {
            const char* word = CategoryFrenchWord(target.category);
            if (!word) {
                return;
            }
            // Dropping a folder again on the category it is in takes it out. The comparison is
            // with the French word, so a folder stored under "maps" is first rewritten to
            // "cartes".
            if (record.InFolder() && record.folder == word) {
                LeaveFolder(record);
            } else {
                PutInFolder(record, word);
            }
            NotifyRebuild();
            return;
        }
        // The index can equal dragged here, because a drop on an element directly inside the
        // folder was redirected to that folder. IsInside covers the deeper levels. Without this
        // check the folders could form a cycle, which TreeBuildOrder leaves out of the tree.
        if (target.index == dragged || IsInside(target.index, dragged)) {
            ShowMessageBox("Error", "You cannot move a directory into one of its sub-directories!",
                           MsgButtons::Ok, MsgIcon::Error);
            return;
        }
        PutInFolder(record, Project[target.index].name);
        NotifyRebuild();
        NotifyMoved(dragged);
        return;
    }
    // Worked on as a copy, since ReAdd removes the entry that record refers to.
    Element moved = record;
    if (target.kind == DropTarget::Category) {
        if (!moved.InFolder() && !Elements.dropNoteShown) {
            Elements.dropNoteShown = true;
            ShowMessageBox("Note",
                           "The element is already in the default directory for this file type. "
                           "You can't move an element in another base folder than its original "
                           "one (for example a Map in into the Tilesets folder).",
                           MsgButtons::Ok, MsgIcon::Information);
        }
        // Which category was hit makes no difference for an element: its type stays the same and
        // only its folder is cleared.
        LeaveFolder(moved);
    } else {
        PutInFolder(moved, Project[target.index].name);
    }
    ReAdd(dragged, std::move(moved));
}

bool AddFolder(const std::string& name, const std::string& place) {
    std::string folderName = CutName(name);
    if (folderName.empty()) {
        ShowMessageBox("Error", "Please enter a name for the folder.", MsgButtons::Ok,
                       MsgIcon::Error);
        return false;
    }
    if (RefuseTakenFolderName(-1, folderName)) {
        return false;
    }
    Element folder;
    folder.name = folderName;
    // The place may be a category word such as "maps" or a folder's name. ParentOf tries them in
    // that order, and text matching neither leaves the new folder without a parent folder.
    folder.folder = CutName(place);
    folder.flags = FLAG_FOLDER | FLAG_IN_FOLDER;
    AddElement(std::move(folder));
    return true;
}

void SetDefaultFolder(ElementType type, const std::string& folderName) {
    if (type < 0 || type >= kDefFolderSlots) {
        return;
    }
    std::string& slot = DefFolder[type];
    // Cut first, so that the comparison is with text of the length the slot stores. Choosing the
    // folder that is already set clears the slot, so the call works as a switch.
    std::string text = folderName.substr(0, kDefFolderLength);
    slot = slot == text ? std::string() : text;
}

void RestoreDefaultFolder(ElementType type) {
    if (type >= 0 && type < kDefFolderSlots) {
        DefFolder[type].clear();
    }
}

void RestoreAllFolders() {
    for (std::string& slot : DefFolder) {
        slot.clear();
    }
}

void CleanProject() {
    MsgAnswer answer = ShowMessageBox("Project cleaning",
                                      "Any project element pointing to a file that doesn't exist "
                                      "anymore will be removed from the project.",
                                      MsgButtons::OkCancel, MsgIcon::Information);
    if (answer != MsgAnswer::Ok) {
        return;
    }
    // Runs backwards so that a removal does not move records still to be checked. Folders are
    // skipped, as they stand for no file.
    for (int i = Project.count() - 1; i >= 0; --i) {
        if (!Project[i].IsFolder() && !FileExists(Project[i].file)) {
            RemoveElement(i);
        }
    }
}
