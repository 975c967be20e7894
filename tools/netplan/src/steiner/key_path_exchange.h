// key_path_exchange.h -- one pass of key-path exchange: a key path is dropped and the two parts
// of the tree it joined are joined again by a cheaper path, when one exists through the Voronoi
// regions of the path's inner vertices (the regions of all tree vertices, computed once a pass).
// The work of a pass is that of one multi-source Dijkstra plus one local Dijkstra per key path,
// over regions that do not overlap.
#pragma once

#include "steiner/graph.h"

#include <vector>

namespace netplan::steiner {

// tree: a tree holding every terminal, with no non-terminal leaf. Returns the tree after the
// exchanges (pruned, ids ascending) and how many were made. Several exchanges are made in a pass
// when they touch disjoint regions and none lies on the tree path another one re-joined.
std::vector<int> key_path_exchange(const Graph& g, const Adjacency& adj, const std::vector<int>& tree,
                                   int& exchanges);

}  // namespace netplan::steiner
