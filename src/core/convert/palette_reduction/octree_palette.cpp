/*
 * Reduces a stream of colours to a short palette with a tree that branches on one bit of each
 * channel per level. AddColour walks or grows a path to a leaf and adds the colour to its sums,
 * then calls ReduceOnce while there are too many leaves; Palette averages what each leaf gathered.
 * Nodes refer to each other by index into one vector, and merged children go to a free list for
 * NewNode to reuse. BuildOctreePalette feeds in the opaque pixels of an image, and their order
 * affects the result because merging happens along the way.
 */
#include "convert/palette_reduction/octree_palette.h"

#include "convert/colour_tables.h"
#include "drawing/work_bitmap.h"

OctreeQuantizer::OctreeQuantizer(int32_t maxColours, int32_t colourBits)
    : maxColours_(maxColours), colourBits_(colourBits), reducible_(size_t(colourBits), -1) {
    NewNode(0);  // the root, node 0
}

int32_t OctreeQuantizer::NewNode(int32_t level) {
    int32_t index;
    if (!freeNodes_.empty()) {
        index = freeNodes_.back();
        freeNodes_.pop_back();
        // A reused slot still holds the sums and links of its former node, so it is reset first.
        nodes_[size_t(index)] = Node{};
    } else {
        index = int32_t(nodes_.size());
        nodes_.emplace_back();
    }
    Node& node = nodes_[size_t(index)];
    if (level == colourBits_) {
        node.leaf = true;
        ++leaves_;
    } else {
        // Inner nodes go to the head of their level's list, so ReduceOnce meets the newest one
        // first. Nodes at level colourBits_ are leaves and enter no list.
        node.nextReducible = reducible_[size_t(level)];
        reducible_[size_t(level)] = index;
    }
    return index;
}

void OctreeQuantizer::AddColour(uint8_t red, uint8_t green, uint8_t blue) {
    uint64_t* cached = nullptr;
    if ((red | green | blue) < 32) {
        if (leafOfColour_.empty()) {
            leafOfColour_.assign(1u << 15, 0);
        }
        cached = &leafOfColour_[size_t(red) << 10 | size_t(green) << 5 | blue];
        // The upper half holds the reduction count and the lower half the leaf index. reductions_
        // starts at 1, so a zeroed slot does not pass for a stored leaf. Only a reduction frees or
        // merges nodes, so an equal count means the index still holds.
        if (uint32_t(*cached >> 32) == reductions_) {
            Node& leaf = nodes_[size_t(uint32_t(*cached))];
            ++leaf.count;
            leaf.red += red;
            leaf.green += green;
            leaf.blue += blue;
            return;
        }
    }
    int32_t index = 0;
    for (int32_t level = 0; !nodes_[size_t(index)].leaf; ++level) {
        int shift = 7 - level;
        // Red gives 4, green 2 and blue 1, from the top bit down. For (31, 0, 16) levels 0 to 2
        // give child 0, and level 3 (shift 4) gives 4 + 1 = 5.
        int child = ((red >> shift) & 1) << 2 | ((green >> shift) & 1) << 1 | ((blue >> shift) & 1);
        int32_t next = nodes_[size_t(index)].children[child];
        if (next < 0) {
            next = NewNode(level + 1);
            // The parent is looked up again by index because NewNode may have moved the vector's
            // storage.
            nodes_[size_t(index)].children[child] = next;
        }
        index = next;
    }
    Node& leaf = nodes_[size_t(index)];
    ++leaf.count;
    leaf.red += red;
    leaf.green += green;
    leaf.blue += blue;
    if (cached != nullptr) {
        *cached = uint64_t(reductions_) << 32 | uint32_t(index);
    }
    // Merging a node with a single child leaves the leaf count unchanged, so one reduction may not
    // be enough.
    while (leaves_ > maxColours_) {
        if (!ReduceOnce()) {
            break;  // the root itself is a leaf
        }
        ++reductions_;
    }
}

// Merging the deepest level first means the reduced node's children are all leaves.
bool OctreeQuantizer::ReduceOnce() {
    int32_t level = colourBits_ - 1;
    while (level >= 0 && reducible_[size_t(level)] < 0) {
        --level;
    }
    if (level < 0) {
        return false;
    }
    // The node leaves its list here, before it turns into a leaf; its children are leaves and in
    // no list, so no list is left pointing at a freed slot.
    int32_t index = reducible_[size_t(level)];
    reducible_[size_t(level)] = nodes_[size_t(index)].nextReducible;
    Node merged = nodes_[size_t(index)];
    int32_t children = 0;
    for (int32_t& child : merged.children) {
        if (child >= 0) {
            const Node& leaf = nodes_[size_t(child)];
            merged.count += leaf.count;
            merged.red += leaf.red;
            merged.green += leaf.green;
            merged.blue += leaf.blue;
            freeNodes_.push_back(child);
            child = -1;
            ++children;
        }
    }
    merged.leaf = true;
    merged.nextReducible = -1;
    nodes_[size_t(index)] = merged;
    // Three children merged into one leaf lower the count by 2.
    leaves_ = leaves_ - children + 1;
    return true;
}

void OctreeQuantizer::CollectLeaves(int32_t index, std::vector<uint32_t>& out) const {
    const Node& node = nodes_[size_t(index)];
    if (node.leaf) {
        // Guards the division for a root that is a leaf from the start (colourBits 0) and has
        // received no colour. The means are cut, not rounded: 10 and 13 give 11.
        if (node.count > 0) {
            uint32_t red = uint32_t(node.red / node.count),
                     green = uint32_t(node.green / node.count),
                     blue = uint32_t(node.blue / node.count);
            out.push_back(0xFF000000u | red << 16 | green << 8 | blue);
        }
        return;
    }
    for (int32_t child : node.children) {
        if (child >= 0) {
            CollectLeaves(child, out);
        }
    }
}

std::vector<uint32_t> OctreeQuantizer::Palette() const {
    std::vector<uint32_t> out;
    CollectLeaves(0, out);
    return out;
}

std::vector<uint32_t> BuildOctreePalette(const PixelView& source, int32_t maxColours,
                                         int32_t colourBits, ColourHook hook) {
    // The walk reads bit 7 - level, so more than 8 levels would need a negative shift.
    if (colourBits > 8 || colourBits < 1 || source.top == nullptr) {
        return {};
    }
    OctreeQuantizer tree(maxColours, colourBits);
    for (int32_t y = source.height - 1; y >= 0; --y) {
        const uint32_t* row = source.Row(y);
        for (int32_t x = 0; x < source.width; ++x) {
            if (IsTransparent(row[x])) {
                continue;
            }
            uint32_t colour = ConvertColour(row[x], hook);
            tree.AddColour(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
        }
    }
    return tree.Palette();
}

std::vector<uint32_t> BuildOctreePalette(const WorkBitmap& source, int32_t maxColours,
                                         int32_t colourBits, ColourHook hook) {
    if (source.bitsPerPixel != 32) {
        return {};
    }
    return BuildOctreePalette(ViewOf(source), maxColours, colourBits, hook);
}
