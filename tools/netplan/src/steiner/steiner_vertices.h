// steiner_vertices.h -- one pass of Steiner-vertex insertion and elimination.
// Insertion: a vertex off the tree joined to tree vertices closes cycles with the tree paths
// between them; the vertex joins the tree when the minimum spanning tree of those paths and its
// edges costs less than the paths.
// Elimination: a non-terminal tree vertex goes with its tree edges when edges between tree
// vertices on either side of it join its branches again for less.
// Tree paths are walked up to kMaxPathEdges edges; longer ones are not tried. The moves of a pass
// touch disjoint tree paths, the dearest gain first.
#pragma once

#include "steiner/graph.h"

#include <vector>

namespace netplan::steiner {

constexpr int kMaxPathEdges = 64;

// tree: a tree holding every terminal, with no non-terminal leaf. Returns the tree after the
// moves (pruned, ids ascending) and how many were made.
std::vector<int> steiner_vertex_moves(const Graph& g, const Adjacency& adj, const std::vector<int>& tree,
                                      int& moves);

}  // namespace netplan::steiner
