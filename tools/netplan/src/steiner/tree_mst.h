// tree_mst.h -- the minimum spanning tree of the subgraph a vertex set induces, its non-terminal
// leaves pruned: never dearer than any tree on those vertices that joins the terminals.
#pragma once

#include "steiner/graph.h"

#include <vector>

namespace netplan::steiner {

// Kruskal in (cost, edge id) order over the edges with both ends where in[] is 1. The result is a
// forest when the induced subgraph is not connected; ids ascending.
std::vector<int> mst_prune(const Graph& g, const Adjacency& adj, const std::vector<char>& in);

}  // namespace netplan::steiner
