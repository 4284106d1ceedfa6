/*
 * Owns the single element table, with the default folders and the pending-duplicate index, and
 * carries out the basic changes to it. Records are addressed by position, so an index held across
 * a removal may name another record. AddElement relies on MakeUniqueName and RemoveElement to
 * settle clashes before it appends. Adding and removing tell the installed observer about the
 * record concerned, while clearing asks for a whole rebuild; with no observer the table changes
 * just the same.
 */
#include "project/elements.h"

#include <algorithm>
#include <cctype>

#include "project/element_notify.h"
#include "project/folder_statements.h"

ElementsState Elements;
ElementTable& Project = Elements.Project;
std::array<std::string, kDefFolderSlots>& DefFolder = Elements.DefFolder;

namespace {
// The folder statements point into Elements: registered here, once it is constructed.
[[maybe_unused]] const bool kFolderStatementsRegistered = (RegisterFolderStatements(), true);

ProjectObserver* installedObserver = nullptr;

std::string Cut(const std::string& text, std::size_t length) {
    return text.size() > length ? text.substr(0, length) : text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

ProjectObserver* CurrentProjectObserver() {
    return installedObserver;
}

void SetProjectObserver(ProjectObserver* observer) {
    installedObserver = observer;
}

void ResetElements() {
    // Assigning into the existing object keeps the references Project and DefFolder valid. The
    // observer lies outside this state and stays installed.
    Elements = ElementsState{};
}

std::string CutName(const std::string& text) {
    return Cut(text, kElementNameLength);
}

std::string CutFolderField(const std::string& text) {
    return Cut(text, kFolderFieldLength);
}

int FindElement(ElementType type, const std::string& name) {
    for (int i = 0; i < Project.count(); ++i) {
        if (Project[i].Type() == type && Project[i].name == name) {
            return i;
        }
    }
    return -1;
}

void AppendElement(const Element& record) {
    Element stored = record;
    stored.name = CutName(stored.name);
    stored.folder = CutFolderField(stored.folder);
    Project.records.push_back(std::move(stored));
}

int AddElement(Element record) {
    record.name = CutName(record.name);
    record.folder = CutFolderField(record.folder);
    // A record equal to one in the table (type, name, file and, when it lies in a folder, that
    // folder) is that record: it moves to the end instead of being added twice. A name clash
    // gets a numbered name once; the second scan only looks for such a copy under the new name.
    for (int scan = 0; scan < 2; ++scan) {
        bool clashed = false;
        bool copy = false;
        for (int i = 0; i < Project.count(); ++i) {
            const Element& existing = Project[i];
            if (existing.Type() != record.Type() || existing.name != record.name) {
                continue;
            }
            clashed = true;
            // A record that names no folder matches a copy in any folder, and that copy's folder
            // is then kept.
            if (existing.file == record.file &&
                (!record.InFolder() || existing.folder == record.folder)) {
                // The stored record wins over the one passed in. It must be copied out before
                // RemoveElement erases it, and the scan must stop there because `existing` no
                // longer refers to it.
                record = existing;
                RemoveElement(i);
                copy = true;
                break;
            }
        }
        if (copy || !clashed) {
            break;
        }
        if (scan == 0) {
            MakeUniqueName(record, true);
        }
    }
    ElementType type = record.Type();
    if (!record.InFolder() && type < kDefFolderSlots && !DefFolder[type].empty()) {
        record.flags |= FLAG_IN_FOLDER;
        record.folder = CutFolderField(DefFolder[type]);
    }
    Project.records.push_back(std::move(record));
    int index = Project.count() - 1;
    if (ProjectObserver* observer = CurrentProjectObserver()) {
        observer->ElementAdded(index);
    }
    return index;
}

void RemoveElement(int index) {
    if (index < 0 || index >= Project.count()) {
        return;
    }
    if (ProjectObserver* observer = CurrentProjectObserver()) {
        // Told before the erase, while the index still names the record that leaves.
        observer->ElementRemoving(index);
    }
    Project.records.erase(Project.records.begin() + index);
    // Keeps the pending index on its record: with 5 pending, removing 3 makes it 4, and removing 5
    // itself makes it -1.
    int& pending = Elements.pendingDuplicate;
    if (pending == index) {
        pending = -1;
    } else if (pending > index) {
        --pending;
    }
}

// Tries the name as it is, then the stem with rising numbers. If "map" is taken, "map2" is next;
// if "map7" is taken, "map7" is tried once more and then "map8". A record already in the table can
// find itself here.
void MakeUniqueName(Element& record, bool sameFileCounts) {
    const std::string& name = record.name;
    std::size_t start = name.size();
    while (start > 0 && IsDigit(name[start - 1])) {
        --start;
    }
    std::size_t digits = name.size() - start;
    // A number is a run of 1 to 7 digits ending the name after some other character; names
    // ending in longer runs, or made only of digits, are all stem.
    std::string stem = name;
    long long counter = 0;
    // The limit of 7 digits also keeps std::stoll within range.
    if (digits > 0 && digits < 8 && start > 0) {
        stem = name.substr(0, start);
        counter = std::stoll(name.substr(start));
    }
    if (counter == 0) {
        counter = 2;
    }
    std::string candidate = name;
    for (;;) {
        int found = FindElement(record.Type(), candidate);
        if (found < 0 || (sameFileCounts && Project[found].file == record.file)) {
            break;
        }
        std::string number = std::to_string(counter);
        // Shortens the stem so that the number survives the length limit: a full-length stem loses
        // one character for "2" and two for "10".
        if (stem.size() + number.size() >= kElementNameLength) {
            stem.resize(kElementNameLength > number.size() ? kElementNameLength - number.size()
                                                           : 0);
        }
        candidate = stem + number;
        ++counter;
    }
    record.name = candidate;
}

void ClearProject() {
    Project.records.clear();
    // The index would otherwise outlive the record it named.
    Elements.pendingDuplicate = -1;
    NotifyRebuild();
}

void NotifyRebuild() {
    if (ProjectObserver* observer = CurrentProjectObserver()) {
        observer->TreeRebuildNeeded();
    }
}

void NotifyRenamed(int index) {
    if (ProjectObserver* observer = CurrentProjectObserver()) {
        observer->ElementRenamed(index);
    }
}

void NotifyMoved(int index) {
    if (ProjectObserver* observer = CurrentProjectObserver()) {
        observer->ElementMoved(index);
    }
}
