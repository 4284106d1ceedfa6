// The project's element table: records naming data files, and folder records that group them.
// Records keep insertion order (the order of the project file and, within a parent, of the
// tree); removing one moves the later ones down. The tree view is the GUI's: core tells it what
// changed through a ProjectObserver and works the same with none installed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/element.h"
#include "base/paths.h"

// The element table. Grows as needed.
struct ElementTable {
    std::vector<Element> records;

    int count() const { return static_cast<int>(records.size()); }
    Element& operator[](int index) { return records[static_cast<std::size_t>(index)]; }
    const Element& operator[](int index) const { return records[static_cast<std::size_t>(index)]; }
};

struct ElementsState {
    ElementTable Project;
    // Slot t is the default folder of element type t; empty sends new elements of that type to
    // their category. The script array `deffolder` addresses slot n - 1 by index n.
    std::array<std::string, kDefFolderSlots> DefFolder;
    // The note about dropping an element on another type's category is shown once per run.
    bool dropNoteShown = false;
    // The record made by DuplicateElement while its name is being edited, else -1.
    int pendingDuplicate = -1;
};

extern ElementsState Elements;
extern ElementTable& Project;
extern std::array<std::string, kDefFolderSlots>& DefFolder;

// Restores the start-up state: an empty table, empty default folders.
void ResetElements();

// What the tree view must do when the table changes. Every notification is optional.
class ProjectObserver {
  public:
    virtual ~ProjectObserver() = default;
    // Record `index` was stored: give it an item under its parent (see ParentOf).
    virtual void ElementAdded(int /*index*/) {}
    // Record `index` is about to leave the table: delete its item (with any child items).
    virtual void ElementRemoving(int /*index*/) {}
    // Record `index` was renamed: select its item.
    virtual void ElementRenamed(int /*index*/) {}
    // Folder record `index` moved into another folder: scroll its item into view.
    virtual void ElementMoved(int /*index*/) {}
    // The placement of several records changed: clear the tree and build it again.
    virtual void TreeRebuildNeeded() {}
    // A data file was moved from oldFile to newFile and the element files that linked to it now
    // name newFile: what else holds a link to oldFile (an open map) follows.
    virtual void ElementFileMoved(const std::string& /*oldFile*/, const std::string& /*newFile*/) {}
};

// Installs the tree's observer (not owned); nullptr removes it.
void SetProjectObserver(ProjectObserver* observer);

// ---- Types, categories, placement ----

// "carte", "map", "map" for TYPE_MAP; empty text for codes that have no spelling.
const char* TypeNameFrench(ElementType type);
const char* TypeNameEnglish(ElementType type);
const char* TypeNameInProjectFile(ElementType type);
// The type whose French or English name equals word exactly.
std::optional<ElementType> TypeFromName(const std::string& word);

// The five categories in tree order: Tilesets, Maps, Lists, Palettes, Bitmaps.
constexpr std::array<ElementType, 5> kCategoryTypes = {TYPE_TILESET, TYPE_MAP, TYPE_LIST,
                                                       TYPE_PALETTE, TYPE_BITMAP};
// "Tilesets" for TYPE_TILESET...; nullptr for a type without a category.
const char* CategoryLabel(ElementType type);
// The French word a folder record stores to lie in a category: "mosaiques", "cartes",
// "palettes", "bitmaps", "listes".
const char* CategoryFrenchWord(ElementType type);

struct TreeParent {
    enum Kind { Root, Category, Folder } kind = Root;
    ElementType category = TYPE_NONE;  // with Category
    int folderIndex = -1;              // with Folder: the folder record's index
    bool operator==(const TreeParent&) const = default;
};

// The category or root that a `folder` text names ("racine", "root", "mosaiques", "tilesets"...),
// compared exactly.
std::optional<TreeParent> CategoryFromWord(const std::string& word);
// Where record `index` appears in the tree. A record whose folder names nothing goes to its
// type's category, or to the root for types without one.
TreeParent ParentOf(int index);
// The order in which a rebuild appends items: every record once, parents before children, in
// table order pass by pass. Records inside folders that never appear (a cycle) are left out.
std::vector<int> TreeBuildOrder();
// The part of name after its last backslash.
std::string TreeLabel(const std::string& name);

// ---- Table operations ----

// Index of the first record of that type (type bits) with exactly that name, or -1.
int FindElement(ElementType type, const std::string& name);
// Stores the record at the end as it is (name and folder cut to their lengths). For the project
// file reader, before the tree exists.
void AppendElement(const Element& record);
// Adds a record with duplicate and clash handling and its type's default folder, gives it a
// tree item, and returns its index (always the last).
int AddElement(Element record);
// Deletes the record's tree item and removes it from the table.
void RemoveElement(int index);
// Changes record.name until no record of its type in the table has it. With sameFileCounts, a
// record with the same name and the same file also ends the search.
void MakeUniqueName(Element& record, bool sameFileCounts);
// Empties the table (New).
void ClearProject();

// ---- User operations (tree view and main window) ----

// A record: asks whether its file goes to the trash too (when the file can be read), then
// removes it. A folder: warns when it is not empty, then DeleteFolder.
void DeleteElement(int index);
// Releases every record inside the folder (sub-folders are deleted the same way), removes the
// folder and rebuilds the tree. Data files are not touched.
void DeleteFolder(int index);
// The end of a label edit; empty text means cancelled. Also ends the edit that DuplicateElement
// started: the copy then gets its own file, or goes away when the text is empty.
void RenameElement(int index, const std::string& text);
// Adds a copy of a (non-folder) record under a free name and returns its index, whose label
// edit the tree then starts; -1 for a folder.
int DuplicateElement(int index);

struct DropTarget {
    enum Kind { Outside, NoItem, Category, Record } kind = Outside;
    ElementType category = TYPE_NONE;  // with Category
    int index = -1;                    // with Record
};
void MoveByDrop(int dragged, const DropTarget& target);

// Adds a folder named name (cut to 30) in place ("root", "tilesets"..., or a folder's name).
// False, after the name-clash message, when a folder of that name exists.
bool AddFolder(const std::string& name, const std::string& place);
// Makes folder folderName the default folder of type, or empties the slot when it holds it.
void SetDefaultFolder(ElementType type, const std::string& folderName);
void RestoreDefaultFolder(ElementType type);
void RestoreAllFolders();
// After confirmation, removes every non-folder record whose file does not exist.
void CleanProject();

// ---- Paths and names ----

// A file dropped on the main window: added with the type whose template extension matches its
// own; false when none matches.
bool AddDroppedFile(const std::string& path);
