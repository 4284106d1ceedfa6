#include "convert/palette_reduction/distinct_colours.h"

#include <algorithm>
#include <bit>

#include "convert/colour_tables.h"

namespace {
// Maps converted colours to their ids. Colours of 5-bit channels with full alpha (the usual
// case on the GBA) index a direct table; any other colour moves the map to open hashing.
class ColourIdMap {
  public:
    explicit ColourIdMap(std::vector<uint32_t>& colours)
        : colours_(colours), direct_(1u << 15, DistinctColourImage::kNone) {}

    uint32_t IdOf(uint32_t colour) {
        if (!hashing_) {
            if ((colour & 0xFFE0E0E0u) == 0xFF000000u) {
                uint32_t& id = direct_[CompactKey(colour)];
                if (id == DistinctColourImage::kNone) {
                    id = Append(colour);
                }
                return id;
            }
            StartHashing();
        }
        return HashedId(colour);
    }

    // An opaque colour of 5-bit channels, by its 15-bit key (red, green, blue).
    static uint32_t CompactKey(uint32_t colour) {
        return ((colour >> 6) & 0x7C00u) | ((colour >> 3) & 0x3E0u) | (colour & 0x1Fu);
    }
    // The id of an opaque source pixel whose converted colour has the key; the pixel is only
    // converted when its colour is new.
    uint32_t CompactPixelId(uint32_t key, uint32_t word) {
        if (hashing_) {
            return HashedId(ConvertColour(word, nullptr));
        }
        uint32_t& id = direct_[key];
        if (id == DistinctColourImage::kNone) {
            id = Append(ConvertColour(word, nullptr));
        }
        return id;
    }

  private:
    uint32_t Append(uint32_t colour) {
        colours_.push_back(colour);
        return uint32_t(colours_.size() - 1);
    }

    static uint32_t Hash(uint32_t colour, uint32_t mask) {
        return (colour * 0x9E3779B1u >> 7) & mask;
    }

    void StartHashing() {
        hashing_ = true;
        direct_.clear();
        direct_.shrink_to_fit();
        Rehash(std::bit_ceil(std::max<size_t>(1u << 16, colours_.size() * 4)));
    }

    void Rehash(size_t slots) {
        keys_.assign(slots, 0);
        values_.assign(slots, DistinctColourImage::kNone);
        uint32_t mask = uint32_t(slots - 1);
        for (uint32_t id = 0; id < colours_.size(); ++id) {
            uint32_t slot = Hash(colours_[id], mask);
            while (values_[slot] != DistinctColourImage::kNone) {
                slot = (slot + 1) & mask;
            }
            keys_[slot] = colours_[id];
            values_[slot] = id;
        }
    }

    uint32_t HashedId(uint32_t colour) {
        uint32_t mask = uint32_t(keys_.size() - 1);
        uint32_t slot = Hash(colour, mask);
        while (values_[slot] != DistinctColourImage::kNone) {
            if (keys_[slot] == colour) {
                return values_[slot];
            }
            slot = (slot + 1) & mask;
        }
        uint32_t id = Append(colour);
        keys_[slot] = colour;
        values_[slot] = id;
        if (colours_.size() * 2 > keys_.size()) {
            Rehash(keys_.size() * 2);
        }
        return id;
    }

    std::vector<uint32_t>& colours_;
    std::vector<uint32_t> direct_;
    std::vector<uint32_t> keys_, values_;
    bool hashing_ = false;
};
}  // namespace

DistinctColourImage CollectDistinctColours(const PixelView& view, int32_t sourceWidth,
                                           int32_t sourceHeight, int32_t destWidth,
                                           int32_t destHeight, ColourHook hook) {
    DistinctColourImage image;
    image.width = destWidth;
    image.height = destHeight;
    image.ids.assign(size_t(destWidth) * size_t(destHeight), DistinctColourImage::kNone);
    ColourIdMap map(image.colours);
    // Pixels beyond the readable part of the view read as transparent.
    int32_t width = std::min({sourceWidth, destWidth, view.top ? view.width : 0});
    int32_t height = std::min({sourceHeight, destHeight, view.top ? view.height : 0});
    // Without a hook and with tables of 5-bit outputs, an opaque pixel's key comes straight from
    // three lookups.
    bool compactTables = hook == nullptr;
    uint32_t redKey[256], greenKey[256], blueKey[256];
    for (int i = 0; i < 256; ++i) {
        compactTables = compactTables && ColourTables.red[i] < 32 && ColourTables.green[i] < 32 &&
                        ColourTables.blue[i] < 32;
        redKey[i] = uint32_t(ColourTables.red[i]) << 10;
        greenKey[i] = uint32_t(ColourTables.green[i]) << 5;
        blueKey[i] = ColourTables.blue[i];
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = view.Row(y);
        uint32_t* out = image.ids.data() + size_t(y) * size_t(destWidth);
        // Runs of one colour (flat areas, pixel art) are looked up once.
        uint32_t lastWord = 0, lastId = DistinctColourImage::kNone;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t word = row[x];
            if (IsTransparent(word)) {
                continue;
            }
            if (word != lastWord || lastId == DistinctColourImage::kNone) {
                lastWord = word;
                if (compactTables && (word >> 24) == 0xFF) {
                    uint32_t key = redKey[(word >> 16) & 0xFF] | greenKey[(word >> 8) & 0xFF] |
                                   blueKey[word & 0xFF];
                    lastId = map.CompactPixelId(key, word);
                } else {
                    lastId = map.IdOf(ConvertColour(word, hook));
                }
            }
            out[x] = lastId;
        }
    }
    return image;
}
