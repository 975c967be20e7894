// tree_links.h -- a Steiner tree as links between its key vertices: the terminals and the
// junctions (non-terminals of degree three or more). Each link is the path of tree edges between
// two key vertices through non-terminals of degree two; the links are what a design builds,
// the junctions the points of size 0 they meet at.
#pragma once

#include "steiner/graph.h"

#include <vector>

namespace netplan::steiner {

struct TreeLink {
    int from = -1, to = -1;   // key vertices; `from` is the one nearer the first terminal
    double cost = 0;
    std::vector<int> edges;   // from `from` to `to`, in order
};

struct TreeLinks {
    std::vector<int> junctions;  // ascending
    std::vector<TreeLink> links;  // in preorder of `to` from the first terminal
};

// tree: one tree holding every terminal with no non-terminal leaf (as steiner_tree returns).
TreeLinks tree_links(const Graph& g, const Adjacency& adj, const std::vector<int>& tree);

}  // namespace netplan::steiner
