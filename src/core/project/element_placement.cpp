// Type spellings, the tree's categories, and where each record appears in the tree.
#include <algorithm>

#include "project/elements.h"

namespace {
struct TypeNames {
    const char* french;
    const char* english;
    const char* inFile;
};

// Indexed directly by the type's number, so the row order must follow the ElementType values and
// kTypeCount must equal the number of rows; the name functions rely on it for their range check.
constexpr TypeNames kTypeNames[] = {
    {"aucun", "none", "aucun"},           {"carte", "map", "map"},
    {"(sprite)", "(sprite)", "(sprite)"}, {"tileset", "tileset", "tileset"},
    {"bitmap", "bitmap", "bitmap"},       {"mauvais", "bad", "bad"},
    {"palette", "palette", "palette"},    {"liste", "list", "list"},
};
constexpr int kTypeCount = 8;

struct CategoryWord {
    const char* word;
    TreeParent::Kind kind;
    ElementType type;
};

// The French rows have to stay first, because CategoryFrenchWord returns the first row of a type:
// "mosaiques" for tilesets, not "tilesets". "palettes" and "bitmaps" are spelled alike in both
// languages and need one row each.
constexpr CategoryWord kCategoryWords[] = {
    {"racine", TreeParent::Root, TYPE_NONE},
    {"mosaiques", TreeParent::Category, TYPE_TILESET},
    {"cartes", TreeParent::Category, TYPE_MAP},
    {"palettes", TreeParent::Category, TYPE_PALETTE},
    {"bitmaps", TreeParent::Category, TYPE_BITMAP},
    {"listes", TreeParent::Category, TYPE_LIST},
    {"root", TreeParent::Root, TYPE_NONE},
    {"tilesets", TreeParent::Category, TYPE_TILESET},
    {"maps", TreeParent::Category, TYPE_MAP},
    {"lists", TreeParent::Category, TYPE_LIST},
};

bool HasCategory(ElementType type) {
    return std::find(kCategoryTypes.begin(), kCategoryTypes.end(), type) != kCategoryTypes.end();
}

TreeParent TypeParent(ElementType type) {
    if (HasCategory(type)) {
        return TreeParent{TreeParent::Category, type, -1};
    }
    return TreeParent{};
}
}  // namespace

const char* TypeNameFrench(ElementType type) {
    return type >= 0 && type < kTypeCount ? kTypeNames[type].french : "";
}

const char* TypeNameEnglish(ElementType type) {
    return type >= 0 && type < kTypeCount ? kTypeNames[type].english : "";
}

const char* TypeNameInProjectFile(ElementType type) {
    return type >= 0 && type < kTypeCount ? kTypeNames[type].inFile : "";
}

// Compares exact spellings, case included. The inFile column needs no test of its own, since each
// of its words is also the French or English word of the same row, as "map" is.
std::optional<ElementType> TypeFromName(const std::string& word) {
    for (int t = 0; t < kTypeCount; ++t) {
        if (word == kTypeNames[t].french || word == kTypeNames[t].english) {
            return t;
        }
    }
    return std::nullopt;
}

const char* CategoryLabel(ElementType type) {
    switch (type) {
        case TYPE_TILESET:
            return "Tilesets";
        case TYPE_MAP:
            return "Maps";
        case TYPE_LIST:
            return "Lists";
        case TYPE_PALETTE:
            return "Palettes";
        case TYPE_BITMAP:
            return "Bitmaps";
        default:
            return nullptr;
    }
}

const char* CategoryFrenchWord(ElementType type) {
    for (const CategoryWord& entry : kCategoryWords) {
        if (entry.kind == TreeParent::Category && entry.type == type) {
            return entry.word;
        }
    }
    return nullptr;
}

std::optional<TreeParent> CategoryFromWord(const std::string& word) {
    for (const CategoryWord& entry : kCategoryWords) {
        if (word == entry.word) {
            return TreeParent{entry.kind, entry.type, -1};
        }
    }
    return std::nullopt;
}

// Category words win over folder names, so a folder called "maps" cannot be found as a parent
// through its name. Among folders of the same name the first in the table is taken. If nothing
// matches, a folder gets the default TreeParent and an element the place of its type.
TreeParent ParentOf(int index) {
    const Element& record = Project[index];
    if (record.InFolder()) {
        if (std::optional<TreeParent> category = CategoryFromWord(record.folder)) {
            return *category;
        }
        for (int j = 0; j < Project.count(); ++j) {
            // A folder is never its own parent, so a self-reference cannot hide it.
            if (j != index && Project[j].IsFolder() && Project[j].name == record.folder) {
                return TreeParent{TreeParent::Folder, TYPE_NONE, j};
            }
        }
    }
    if (record.IsFolder()) {
        return TreeParent{};
    }
    return TypeParent(record.Type());
}

// Gives an order in which each folder comes before its contents. If record 0 lies in folder record
// 1, the first pass skips 0 and places 1, the second places 0, and the result is 1, 0. A pass that
// places nothing ends the loop, so folders forming a cycle, and whatever lies in them, are absent
// from the result.
std::vector<int> TreeBuildOrder() {
    std::vector<int> order;
    std::vector<bool> placed(static_cast<std::size_t>(Project.count()), false);
    bool progress = true;
    while (progress) {
        progress = false;
        for (int i = 0; i < Project.count(); ++i) {
            if (placed[static_cast<std::size_t>(i)]) {
                continue;
            }
            TreeParent parent = ParentOf(i);
            if (parent.kind == TreeParent::Folder &&
                !placed[static_cast<std::size_t>(parent.folderIndex)]) {
                continue;  // waits for its folder, which a later pass places
            }
            placed[static_cast<std::size_t>(i)] = true;
            order.push_back(i);
            progress = true;
        }
    }
    return order;
}

// Keeps what follows the last backslash: "world\town" is shown as "town". A name ending in a
// backslash gives an empty label.
std::string TreeLabel(const std::string& name) {
    std::size_t slash = name.rfind('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
