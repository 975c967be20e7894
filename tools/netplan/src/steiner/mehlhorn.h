// mehlhorn.h -- Mehlhorn's tree: the minimum spanning tree of the bases' Voronoi boundary graph,
// each boundary edge expanded into the shortest paths to its two bases. It joins every base and
// costs at most the minimum spanning tree of the bases' distance graph (within 2x of the
// cheapest Steiner tree when the bases are the terminals).
#pragma once

#include "steiner/graph.h"

#include <vector>

namespace netplan::steiner {

// Edge ids ascending. Throws std::invalid_argument naming two bases no path joins.
std::vector<int> mehlhorn_tree(const Graph& g, const Adjacency& adj, const std::vector<int>& bases);

}  // namespace netplan::steiner
