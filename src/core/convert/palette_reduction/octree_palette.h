// Octree colour quantization (Gervautz and Purgathofer). Colours are added one at a time; as
// soon as there are more leaves than allowed, the deepest reducible node (the most recently
// created one of the deepest level that has any) is merged into a leaf. The tree holds at most
// maxColours + 1 leaves at any time.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/palette_reduction/reduction_job.h"

class OctreeQuantizer {
  public:
    // maxColours: the most leaves kept; colourBits: bits per channel (at most 8) the tree uses.
    OctreeQuantizer(int32_t maxColours, int32_t colourBits);

    void AddColour(uint8_t red, uint8_t green, uint8_t blue);
    int32_t LeafCount() const { return leaves_; }
    // One entry per leaf, depth first with children in number order: each channel the leaf's
    // sum divided by its count, alpha 255, as 0xAARRGGBB.
    std::vector<uint32_t> Palette() const;

  private:
    struct Node {
        int32_t children[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        bool leaf = false;
        uint64_t count = 0, red = 0, green = 0, blue = 0;
        int32_t nextReducible = -1;
    };
    int32_t NewNode(int32_t level);
    bool ReduceOnce();  // false when nothing is left to reduce
    void CollectLeaves(int32_t node, std::vector<uint32_t>& out) const;

    int32_t maxColours_;
    int32_t colourBits_;
    std::vector<Node> nodes_;
    std::vector<int32_t> freeNodes_;
    std::vector<int32_t> reducible_;  // head of each level's list of reducible nodes
    int32_t leaves_ = 0;
    // The leaf each colour of 5-bit channels last reached, tagged with the number of reductions
    // done by then: while no reduction has happened since, a colour seen before skips the walk
    // down the tree. Reductions become rare once the tree has settled.
    std::vector<uint64_t> leafOfColour_;
    uint32_t reductions_ = 1;
};

// The octree palette of the opaque pixels of `source`, rows bottom to top (the storage order of a
// bitmap), each row left to right: each pixel's colour goes through the colour tables and `hook`
// before it enters the tree. An empty view, or colourBits above 8, gives no palette. The source
// is left as it is.
std::vector<uint32_t> BuildOctreePalette(const PixelView& source, int32_t maxColours,
                                         int32_t colourBits, ColourHook hook);
// The same on a bitmap; only a 32-bit bitmap gives a palette.
std::vector<uint32_t> BuildOctreePalette(const WorkBitmap& source, int32_t maxColours,
                                         int32_t colourBits, ColourHook hook);
