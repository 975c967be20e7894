// pairing_heap.h -- meldable min-heaps of (key, value) pairs in one node pool: meld in O(1),
// pop in O(log n) amortized, both without recursion. A heap is the index of its root node, -1
// when empty. Equal keys come out by the smaller value first.
#pragma once

#include <utility>
#include <vector>

namespace netplan::steiner {

class PairingHeaps {
public:
    int make(double key, int value) {
        nodes_.push_back({key, value, -1, -1});
        return static_cast<int>(nodes_.size()) - 1;
    }
    double key(int h) const { return nodes_[h].key; }
    int value(int h) const { return nodes_[h].value; }

    int meld(int a, int b) {
        if (a < 0) return b;
        if (b < 0) return a;
        if (before(b, a)) std::swap(a, b);
        nodes_[b].sibling = nodes_[a].child;
        nodes_[a].child = b;
        return a;
    }

    // The heap without its root: the root's children melded in pairs left to right, then the
    // pairs melded right to left.
    int pop(int h) {
        std::vector<int>& pairs = scratch_;
        pairs.clear();
        for (int c = nodes_[h].child; c >= 0;) {
            const int a = c, b = nodes_[a].sibling;
            c = b >= 0 ? nodes_[b].sibling : -1;
            nodes_[a].sibling = -1;
            if (b >= 0) nodes_[b].sibling = -1;
            pairs.push_back(meld(a, b));
        }
        int r = -1;
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) r = meld(r, *it);
        return r;
    }

private:
    struct Node {
        double key;
        int value, child, sibling;
    };
    bool before(int a, int b) const {
        return nodes_[a].key < nodes_[b].key || (nodes_[a].key == nodes_[b].key && nodes_[a].value < nodes_[b].value);
    }
    std::vector<Node> nodes_;
    std::vector<int> scratch_;
};

}  // namespace netplan::steiner
