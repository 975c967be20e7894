// rooted_tree.h -- a tree hung from a root: parents, depths and preorder intervals, so that
// "is a an ancestor of b" is two comparisons. Built without recursion.
#pragma once

#include "steiner/graph.h"

#include <vector>

namespace netplan::steiner {

struct RootedTree {
    int root = -1;
    std::vector<int> parent;       // -1 at the root and off the tree
    std::vector<int> parent_edge;  // -1 at the root and off the tree
    std::vector<int> depth;        // -1 off the tree
    std::vector<int> tin, tout;    // preorder interval [tin, tout] of each subtree
    std::vector<int> order;        // tree vertices in preorder
    bool on(int x) const { return depth[x] >= 0; }
    bool is_ancestor(int a, int b) const { return tin[a] <= tin[b] && tin[b] <= tout[a]; }
};

// in_edge[e] is 1 on the tree's edges; root is on the tree (or has no tree edge at all).
RootedTree root_tree(const Graph& g, const Adjacency& adj, const std::vector<char>& in_edge, int root);

}  // namespace netplan::steiner
