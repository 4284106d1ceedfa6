// Compressed and binary element files read back as outside input: what a damaged or lying file
// declares is checked before anything is allocated for it, and the loader refuses it.
#include "formats/element_data.h"

#include <gtest/gtest.h>

#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// The loader's box for data that does not unpack as its record says.
std::string Refusal(const std::string& file, const std::string& storage) {
    std::string text = file;
    text.append(": The data of this file cannot be read as the project's record says (");
    text.append(storage);
    text.append("): it is damaged, or it was written otherwise.");
    return text;
}

// Sixteen 8x8 tiles of 4-bit pixels with runs in them.
std::vector<uint32_t> Tiles() {
    std::vector<uint32_t> pixels(16 * 64);
    for (size_t k = 0; k < pixels.size(); ++k) {
        pixels[k] = (k / 24) % 16;
    }
    return pixels;
}

// The storage of the sixteen tiles: a binary file's record holds what its bytes cannot say.
ElementStorage Stored(bool binary, ConsoleCompression compression) {
    ElementStorage storage;
    storage.binary = binary;
    storage.compression = compression;
    if (binary) {
        storage.depth = 4;
        storage.tileWidth = storage.tileHeight = 8;
        storage.count = 16;
    }
    return storage;
}

// The bytes with their first ones replaced.
std::string WithStart(std::string bytes, const std::string& start) {
    for (size_t k = 0; k < start.size() && k < bytes.size(); ++k) {
        bytes[k] = start[k];
    }
    return bytes;
}

class StoredFiles : public testing::Test {
  protected:
    void SetUp() override { folder.Enter(); }
    // A tileset of that storage, written and recorded in the project.
    Element WriteTileset(const std::string& file, const ElementStorage& storage) {
        Element tiles = MakeElement(TYPE_TILESET, file, file, "pic.png");
        tiles.storage = storage;
        EXPECT_TRUE(GbaSaveTileset(FormatOf(GBA_MODE_4BIT, 8, 8), tiles, nullptr, Tiles(), 16));
        AppendElement(tiles);
        return tiles;
    }
    ScratchFolder folder;
};
}  // namespace

TEST_F(StoredFiles, EveryStorageReadsBackItsTiles) {
    const ElementStorage storages[] = {
        Stored(false, ConsoleCompression::None),     Stored(false, ConsoleCompression::Lz77),
        Stored(false, ConsoleCompression::Huffman4), Stored(true, ConsoleCompression::None),
        Stored(true, ConsoleCompression::RunLength),
    };
    int n = 0;
    for (const ElementStorage& storage : storages) {
        SCOPED_TRACE(StorageLineValue(storage));
        std::string file = std::to_string(n++);
        file += ".til";
        const Element tiles = WriteTileset(file, storage);
        std::vector<uint32_t> pixels;
        const ElementReading reading =
            LoadTileset(CurrentElementFormat(), nullptr, pixels, tiles.file, false);
        EXPECT_TRUE(reading.read);
        EXPECT_EQ(reading.tiles, 16);
        EXPECT_EQ(pixels, Tiles());
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(StoredFiles, DamagedOrLyingDataIsRefused) {
    const ElementStorage lz77 = Stored(false, ConsoleCompression::Lz77);
    const ElementStorage rawLz77 = Stored(true, ConsoleCompression::Lz77);
    const Element text = WriteTileset("text.til.c", lz77);
    const Element raw = WriteTileset("raw.til.bin", rawLz77);
    const std::string words = folder.Read(text.file), bytes = folder.Read(raw.file);
    struct Case {
        const char* what;
        const Element* element;
        std::string contents;
        std::string box;
    } cases[] = {
        // The words stop halfway: the stream ends before its data.
        {"words cut", &text, words.substr(0, words.find("0x") + 60), Refusal("text.til.c", "lz77")},
        {"bytes cut", &raw, bytes.substr(0, bytes.size() / 2),
         Refusal("raw.til.bin", StorageLineValue(rawLz77))},
        // A header that states 16 MiB: refused before anything is made for it.
        {"a stated size over the tiles", &raw, WithStart(bytes, "\x10\xFF\xFF\xFF"),
         Refusal("raw.til.bin", StorageLineValue(rawLz77))},
        {"another kind", &raw, WithStart(bytes, "\x40"),
         Refusal("raw.til.bin", StorageLineValue(rawLz77))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost().boxes.clear();
        folder.Write(c.element->file, c.contents);
        std::vector<uint32_t> pixels;
        const ElementReading reading =
            LoadTileset(CurrentElementFormat(), nullptr, pixels, c.element->file, false);
        EXPECT_FALSE(reading.read);
        EXPECT_FALSE(reading.tooManyTiles);
        EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{c.box});
    }
    // A record that declares more tiles than its few bytes could unpack to is refused before
    // anything is allocated for them.
    Project.records.back().storage.count = 8000;
    folder.Write(raw.file, bytes);
    TestHost().boxes.clear();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(LoadTileset(CurrentElementFormat(), nullptr, pixels, raw.file, false).tooManyTiles);
    EXPECT_TRUE(pixels.empty());
    // A binary map whose record states a size its file cannot hold.
    Element map = MakeElement(TYPE_MAP, "big", "big.map.bin");
    map.storage = Stored(true, ConsoleCompression::None);
    map.storage.depth = 16;
    map.storage.width = map.storage.height = 100000;
    folder.Write(map.file, std::string(64, '\0'));
    std::vector<uint32_t> tiles, entries;
    TestHost().boxes.clear();
    EXPECT_FALSE(LoadMap(CurrentElementFormat(), nullptr, tiles, entries, map).read);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"big.map.bin: The specified map file doesn't exist"});
}
