// The octree colour quantizer (Gervautz and Purgathofer, 8 colour bits) of the palette
// reduction (palette_reduction/octree_palette.h), in a form made to be copied and continued:
// the multi-palette conversion copies a group's tree for every tile it tries in that group, so
// the tree holds nothing but its nodes, and colours go in with their pixel counts.
//
// The result is the same as building the tree from the whole pixel sequence at once: the tree's
// shape only changes when a colour arrives whose path does not exist yet, and a pixel's channel
// sums always end in the leaf that covers its path. So inserting the distinct colours of a pixel
// sequence in order of first appearance, each with its pixel count, gives the same palette as
// inserting every pixel. The tests check it against the palette reduction's quantizer.
#pragma once

#include <cstdint>
#include <vector>

class ContinuableOctree {
  public:
    // maxLeaves: the most colours the palette may have (at least 1).
    explicit ContinuableOctree(int maxLeaves = 1);

    // Adds `count` pixels of one colour (channels 0 to 255), then reduces the tree while it has
    // more leaves than allowed.
    void Insert(int red, int green, int blue, uint32_t count);

    int leaves() const { return leaves_; }

    // Replaces `out` with the palette: every leaf depth first, children in number order, each the
    // average of its pixels (integer division per channel), as words 0xFFRRGGBB.
    void Palette(std::vector<uint32_t>& out) const;

  private:
    struct Node {
        int32_t child[8];
        uint32_t count;
        uint64_t red, green, blue;
        uint8_t leaf;
        uint8_t level;
    };
    int NewNode(int level);
    void ReduceOnce();
    void Walk(int node, std::vector<uint32_t>& out) const;

    std::vector<Node> nodes_;
    std::vector<int32_t> freeNodes_;
    // Per level 0 to 7, the inner nodes that may be reduced; the last element is the head (the
    // node created most recently).
    std::vector<int32_t> reducible_[8];
    int leaves_ = 0;
    int maxLeaves_;
};
