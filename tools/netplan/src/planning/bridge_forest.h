// bridge_forest.h -- the two-edge-connected pieces of a network and the forest of its bridges.
#pragma once

#include "inputs/network.h"

#include <cstdint>
#include <vector>

namespace netplan::planning {

// Every point (input order) lies in exactly one piece; two points share a piece when two
// link-disjoint paths join them. Contracting each piece to one node turns the bridges into a
// forest, rooted at the lowest-numbered piece of each of its trees. A piece of two or more points
// lies on a cycle of the network; a piece of one point does not (a self-link is no cycle).
struct BridgeForest {
    std::vector<int> piece_of;  // per point
    std::vector<int> size;      // points per piece
    std::vector<int> parent;    // per piece: the next piece towards its root, -1 at a root
    std::vector<int> depth;     // per piece: bridges between it and its root
    std::vector<int> tree;      // per piece: the number of its tree, 0, 1, ... (its sub-network)
    int trees = 0;
    int pieces() const { return static_cast<int>(size.size()); }
    bool looped(int piece) const { return size[piece] > 1; }
};

// Links with an end that is not a point are ignored. The walks keep their own stacks, so chains of
// any length are fine.
BridgeForest bridge_forest(const Points& points, const Links& network);

// The pieces on the forest path between pieces a and b, both included (just a when a == b); empty
// when they lie in different trees.
std::vector<int> forest_path(const BridgeForest& f, int a, int b);

// The number of pieces on many forest paths, each pair's count found through its lowest common
// ancestor (ancestors by powers of two), in time that does not grow with the paths' lengths.
class PathLengths {
public:
    explicit PathLengths(const BridgeForest& f);
    int64_t pieces_between(int a, int b) const;  // 0 when a and b lie in different trees
    int common_ancestor(int a, int b) const;     // of two pieces of one tree

private:
    const BridgeForest& f_;
    std::vector<std::vector<int>> up_;  // up_[k][p]: the 2^k-th ancestor of p, or p's root
};

}  // namespace netplan::planning
