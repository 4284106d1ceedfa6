// The element record: a name, a type and the data file it stands for, as the project table,
// the element files and the conversions all pass it around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/element_storage.h"

// The element type lives in the low bits of Element::flags.
using ElementType = int32_t;
constexpr ElementType TYPE_NONE = 0;
constexpr ElementType TYPE_MAP = 1;
constexpr ElementType TYPE_SPRITE = 2;
constexpr ElementType TYPE_TILESET = 3;
constexpr ElementType TYPE_BITMAP = 4;
constexpr ElementType TYPE_BAD = 5;
constexpr ElementType TYPE_PALETTE = 6;
constexpr ElementType TYPE_LIST = 7;

constexpr int32_t TYPE_MASK = 0x3FFF;
constexpr int32_t FLAG_FOLDER = 0x4000;     // the record is a folder
constexpr int32_t FLAG_IN_FOLDER = 0x8000;  // the record lies in the folder named by `folder`

constexpr std::size_t kElementNameLength = 30;  // names hold at most 30 characters
constexpr std::size_t kFolderFieldLength = 32;  // a record's `folder` holds at most 32
constexpr std::size_t kDefFolderLength = 511;   // a default-folder slot holds at most 511
constexpr int kDefFolderSlots = 12;

// The desktop keeps its own map from records to tree items (told of changes by a
// ProjectObserver); the record holds nothing of the GUI.
struct Element {
    std::string base;    // the image or source the element was made from; may be empty
    std::string file;    // the data file, relative to the project folder where possible
    std::string name;    // with the type, identifies the element
    std::string folder;  // folder or category the record lies in (with FLAG_IN_FOLDER)
    int32_t flags = 0;
    // Compressed or binary data (the "Storage: " line); the output format's C text by default.
    ElementStorage storage;

    ElementType Type() const { return flags & TYPE_MASK; }
    bool IsFolder() const { return (flags & FLAG_FOLDER) != 0; }
    bool InFolder() const { return (flags & FLAG_IN_FOLDER) != 0; }
};
