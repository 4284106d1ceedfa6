/*
 * Sorts colours into a tree by one bit of each channel per level, and merges the deepest inner
 * nodes whenever an insertion leaves too many leaves. Nodes refer to each other by index into one
 * vector, so a plain copy of the object is a working tree. Merged children go to a free list that
 * NewNode draws from first.
 */
#include "convert/multi_palette_octree.h"

ContinuableOctree::ContinuableOctree(int maxLeaves) : maxLeaves_(maxLeaves < 1 ? 1 : maxLeaves) {
    nodes_.reserve(64);
    NewNode(0);  // the root
}

int ContinuableOctree::NewNode(int level) {
    int index;
    if (!freeNodes_.empty()) {
        index = freeNodes_.back();
        freeNodes_.pop_back();
    } else {
        index = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
    }
    Node& node = nodes_[index];
    for (int32_t& c : node.child) {
        c = -1;
    }
    node.count = 0;
    node.red = node.green = node.blue = 0;
    node.level = static_cast<uint8_t>(level);
    node.leaf = level == 8;
    if (node.leaf) {
        ++leaves_;
    } else {
        reducible_[level].push_back(index);
    }
    return index;
}

void ContinuableOctree::Insert(int red, int green, int blue, uint32_t count) {
    int node = 0;
    for (int level = 0; !nodes_[node].leaf; ++level) {
        // The root looks at the top bit: red 200, green 100, blue 50 gives bits 1, 0, 0, so child
        // 4, then 1, 1, 0, so child 6.
        int bit = 7 - level;
        int which = ((red >> bit) & 1) << 2 | ((green >> bit) & 1) << 1 | ((blue >> bit) & 1);
        int next = nodes_[node].child[which];
        if (next < 0) {
            next = NewNode(level + 1);
            // Index again here, because NewNode may have grown the vector and moved every node.
            nodes_[node].child[which] = next;
        }
        node = next;
    }
    Node& leaf = nodes_[node];
    leaf.count += count;
    leaf.red += static_cast<uint64_t>(red) * count;
    leaf.green += static_cast<uint64_t>(green) * count;
    leaf.blue += static_cast<uint64_t>(blue) * count;
    // Merging a node with a single child leaves the leaf count unchanged, so one reduction may not
    // be enough.
    while (leaves_ > maxLeaves_) {
        ReduceOnce();
    }
}

void ContinuableOctree::ReduceOnce() {
    int level = 7;
    while (level >= 0 && reducible_[level].empty()) {
        --level;
    }
    if (level < 0) {
        return;
    }
    int index = reducible_[level].back();
    reducible_[level].pop_back();
    Node& node = nodes_[index];
    int children = 0;
    for (int32_t& c : node.child) {
        if (c < 0) {
            continue;
        }
        // The deepest reducible level was chosen, so every child is a leaf.
        const Node& child = nodes_[c];
        node.count += child.count;
        node.red += child.red;
        node.green += child.green;
        node.blue += child.blue;
        // A leaf child is in no reducible list, as it is at level 8 or was popped when merged, so
        // its slot can be reused.
        freeNodes_.push_back(c);
        c = -1;
        ++children;
    }
    node.leaf = 1;
    // Three children merged into one leaf take 17 leaves to 15.
    leaves_ = leaves_ - children + 1;
}

void ContinuableOctree::Walk(int index, std::vector<uint32_t>& out) const {
    const Node& node = nodes_[index];
    if (node.leaf) {
        out.push_back(0xFF000000u | static_cast<uint32_t>(node.red / node.count) << 16 |
                      static_cast<uint32_t>(node.green / node.count) << 8 |
                      static_cast<uint32_t>(node.blue / node.count));
        return;
    }
    for (int32_t c : node.child) {
        if (c >= 0) {
            Walk(c, out);
        }
    }
}

void ContinuableOctree::Palette(std::vector<uint32_t>& out) const {
    out.clear();
    if (leaves_ == 0) {
        return;
    }
    Walk(0, out);
}
