#include "project/element_properties.h"

#include <filesystem>
#include <system_error>

#include "base/file_io.h"
#include "base/host.h"
#include "base/write_group.h"
#include "project/element_notify.h"
#include "project/elements.h"
#include "project/link_following.h"
#include "project/name_clash.h"

namespace fs = std::filesystem;

namespace {
constexpr ElementType kListedTypes[] = {TYPE_MAP, TYPE_TILESET, TYPE_BITMAP,
                                        TYPE_BAD, TYPE_PALETTE, TYPE_LIST};

// An empty name counts as absent before any path is resolved. The error_code form of exists
// returns false on an error instead of throwing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(ResolvePath(path), ec);
}

// Whether a record other than `index` names the same file.
bool FileUsedElsewhere(int index, const std::string& file) {
    // Both sides are resolved before the text comparison, so spellings that resolve to the same
    // path count as one file. Folder records and records without a file are passed over.
    std::string resolved = ResolvePath(file);
    for (int other = 0; other < Project.count(); ++other) {
        const Element& record = Project[other];
        if (other != index && !record.IsFolder() && !record.file.empty() &&
            ResolvePath(record.file) == resolved) {
            return true;
        }
    }
    return false;
}

// An empty error code leaves only the text in `what`; the trash failure uses this, as it has no
// system error to show.
void ReportFileFailure(const std::string& what, const std::error_code& ec) {
    std::string reason = ec ? ec.message() : std::string();
    ShowMessageBox("Error", reason.empty() ? what : what + "\n" + reason, MsgButtons::Ok,
                   MsgIcon::Error);
}

// Renames the data file, and the files of the elements that link to it are rewritten to name
// it by its new name: all of them or none (a linking file that cannot be written stops it all).
bool RenameFollowingLinks(int index, const std::string& oldFile, const std::string& newFile) {
    const std::vector<LinkRewrite> rewrites = LinksToFollow(index, oldFile, newFile);
    const std::vector<int> binaryLinks = BinaryRecordsLinkingTo(index, oldFile);
    WriteGroup group;
    for (const LinkRewrite& rewrite : rewrites) {
        if (!WriteFileSafely(ResolvePath(rewrite.file), rewrite.bytes)) {
            return false;
        }
    }
    std::error_code ec;
    fs::rename(ResolvePath(oldFile), ResolvePath(newFile), ec);
    if (ec) {
        ReportFileFailure("Unable to rename the file " + oldFile + " to " + newFile + ".", ec);
        return false;
    }
    // A link file that cannot be put in place after all has said so; the data file has moved,
    // and the record follows it.
    group.Commit();
    for (int record : binaryLinks) {
        Project[record].storage.link = newFile;
    }
    if (ProjectObserver* observer = CurrentProjectObserver()) {
        observer->ElementFileMoved(oldFile, newFile);
    }
    return true;
}

// The disk side of a new file name. False (after saying why) when nothing may be applied.
bool MoveDataFile(int index, const std::string& oldFile, const std::string& newFile) {
    std::error_code ec;
    // Another spelling of the same file ("./a.c", a link): nothing to move, and nothing that
    // may be offered to the trash.
    if (Exists(oldFile) && Exists(newFile) &&
        fs::equivalent(ResolvePath(oldFile), ResolvePath(newFile), ec)) {
        return true;
    }
    if (!Exists(newFile) && Exists(oldFile)) {
        std::string from = ResolvePath(oldFile);
        std::string to = ResolvePath(newFile);
        if (FileUsedElsewhere(index, oldFile)) {
            // copy_file without overwrite refuses a file that appeared meanwhile.
            if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
                ReportFileFailure("Unable to copy the file " + oldFile + " to " + newFile + ".",
                                  ec);
                return false;
            }
            return true;
        }
        return RenameFollowingLinks(index, oldFile, newFile);
    }
    if (Exists(oldFile) && !FileUsedElsewhere(index, oldFile)) {
        MsgAnswer answer = ShowMessageBox("Question",
                                          "The actual file (" + oldFile +
                                              ") will no more be used in the project, do you "
                                              "want to delete it?",
                                          MsgButtons::YesNoCancel, MsgIcon::Question, 2);
        if (answer == MsgAnswer::Cancel) {
            return false;
        }
        if (answer == MsgAnswer::Yes && !CurrentHost().MoveToTrash(ResolvePath(oldFile))) {
            ReportFileFailure("Unable to move the file " + oldFile + " to the trash.", {});
            return false;
        }
    }
    return true;
}

int TypeListIndex(ElementType type) {
    if (type == TYPE_NONE) {
        return 0;
    }
    if (type == TYPE_SPRITE) {
        return 1;
    }
    for (int i = 0; i < static_cast<int>(std::size(kListedTypes)); ++i) {
        if (kListedTypes[i] == type) {
            return i;
        }
    }
    return 0;
}
}  // namespace

// ApplyElementProperties builds this list anew to read the chosen index, so the folder records
// must not change order or number between opening the form and its OK.
std::vector<std::string> ElementPropertyFolders() {
    std::vector<std::string> folders{"(None)"};
    for (const Element& record : Project.records) {
        if (record.IsFolder()) {
            folders.push_back(record.name);
        }
    }
    return folders;
}

const std::vector<std::string>& ElementPropertyTypes() {
    static const std::vector<std::string> types = [] {
        std::vector<std::string> names;
        for (ElementType type : kListedTypes) {
            names.emplace_back(TypeNameInProjectFile(type));
        }
        return names;
    }();
    return types;
}

ElementPropertyFields OpenElementProperties(int index) {
    const Element& record = Project[index];
    ElementPropertyFields fields;
    fields.file = record.file;
    fields.base = record.base;
    fields.name = record.name;
    fields.type = TypeListIndex(record.Type());
    // The search starts at 1 to skip "(None)" and stops at the first folder of that name, the same
    // one ParentOf would pick. A folder text that matches no folder record leaves the index at 0.
    if (record.InFolder()) {
        std::vector<std::string> folders = ElementPropertyFolders();
        for (int i = 1; i < static_cast<int>(folders.size()); ++i) {
            if (folders[static_cast<size_t>(i)] == record.folder) {
                fields.folder = i;
                break;
            }
        }
    }
    return fields;
}

std::string ElementPropertiesCaption(int index) {
    return "Properties of " + Project[index].name;
}

bool ConfirmTypeChange() {
    return ShowMessageBox("Warning",
                          "You can modify the file type, but it's strongly not recommended. You "
                          "may do this only if you are absolutely knowing what you are doing.\n"
                          "Do you really want to modify the file type?",
                          MsgButtons::OkCancel, MsgIcon::Warning, 1) == MsgAnswer::Ok;
}

std::string ElementFileFilterPatterns() {
    return "*.bmp.c;*.pal.c;*.til.c;*.map.c;*.lst.c";
}

PropertiesOk ApplyElementProperties(int index, const ElementPropertyFields& fields) {
    if (index < 0 || index >= Project.count()) {
        return PropertiesOk::Stay;
    }
    Element updated = Project[index];
    // A name that another element of the (new) type has is refused before anything is done.
    const std::string name = CutName(fields.name);
    const ElementType type =
        fields.type >= 0 && fields.type < static_cast<int>(std::size(kListedTypes))
            ? kListedTypes[fields.type]
            : updated.Type();
    if ((name != updated.name || type != updated.Type()) &&
        RefuseTakenElementName(index, type, name)) {
        return PropertiesOk::Stay;
    }
    if (fields.file != updated.file) {
        if (!MoveDataFile(index, updated.file, fields.file)) {
            return PropertiesOk::Stay;
        }
        updated.file = fields.file;
    }
    updated.base = fields.base;
    bool changed = false;
    if (name != updated.name) {
        updated.name = name;
        changed = true;
    }
    std::vector<std::string> folders = ElementPropertyFolders();
    if (fields.folder <= 0 || fields.folder >= static_cast<int>(folders.size())) {
        // A record that lies in a category by its folder text shows "(None)" too; it keeps
        // that text, which the project file and the tree read as its category.
        if (updated.InFolder()) {
            changed = changed || !updated.folder.empty();
            updated.flags &= ~FLAG_IN_FOLDER;
            updated.folder.clear();
        }
    } else if (folders[static_cast<size_t>(fields.folder)] != updated.folder) {
        updated.flags |= FLAG_IN_FOLDER;
        updated.folder = CutFolderField(folders[static_cast<size_t>(fields.folder)]);
        changed = true;
    }
    if (type != updated.Type()) {
        updated.flags = (updated.flags & ~TYPE_MASK) | type;
        changed = true;
    }
    ProjectObserver* observer = CurrentProjectObserver();
    if (changed && observer) {
        observer->ElementRemoving(index);
    }
    Project[index] = updated;
    if (changed && observer) {
        observer->ElementAdded(index);
    }
    return PropertiesOk::Applied;
}
