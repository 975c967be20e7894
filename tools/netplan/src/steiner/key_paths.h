// key_paths.h -- a pruned Steiner tree cut at its key vertices (terminals and non-terminals of
// degree three or more) into key paths, whose inner vertices are non-terminals of degree two.
#pragma once

#include "steiner/graph.h"
#include "steiner/rooted_tree.h"

#include <vector>

namespace netplan::steiner {

struct KeyPaths {
    // Path p runs up from key vertex lower[p] to key vertex upper[p], its parent's key vertex.
    std::vector<int> lower, upper;
    std::vector<double> cost;
    std::vector<int> start;   // inner vertices of p: inner[start[p]] .. inner[start[p + 1] - 1]
    std::vector<int> inner;
    std::vector<int> path_of;  // the path holding the edge from a vertex to its parent, -1 else
    int count() const { return static_cast<int>(lower.size()); }
};

// The tree must be rooted at a key vertex and have no non-terminal leaf.
KeyPaths key_paths(const Graph& g, const RootedTree& t, const std::vector<char>& terminal,
                   const std::vector<int>& degree);

}  // namespace netplan::steiner
