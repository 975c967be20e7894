// key_moves.h -- one pass of the key-vertex neighbourhoods (see key_pass.h):
// key-vertex elimination: a non-terminal key vertex goes with the key paths at it, and its
// parts are joined again by the cheapest connections among them;
// key-path exchange: a key path goes and its two parts are joined again by the cheapest path.
#pragma once

#include "steiner/graph.h"

#include <vector>

namespace netplan::steiner {

// tree: one tree holding every terminal, with no non-terminal leaf. Returns the tree after the
// moves (pruned, ids ascending) and how many were made.
std::vector<int> key_moves(const Graph& g, const Adjacency& adj, const std::vector<int>& tree, int& moves);

}  // namespace netplan::steiner
