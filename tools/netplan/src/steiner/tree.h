// tree.h -- a Steiner tree as a set of edge ids: its cost, whether it is one, and its non-terminal
// leaves pruned.
#pragma once

#include "steiner/graph.h"

#include <string>
#include <vector>

namespace netplan::steiner {

double tree_cost(const Graph& g, const std::vector<int>& edges);

// "" when edges (ids of g) form one tree that holds every terminal (no edge at all when there are
// fewer than two terminals is such a tree); otherwise what is wrong, naming the edge or terminal.
std::string tree_fault(const Graph& g, const std::vector<int>& edges);

// The vertices on the edges, and the terminals: 1 where a vertex is in the tree.
std::vector<char> tree_vertices(const Graph& g, const std::vector<int>& edges);

// The tree with non-terminal leaves removed until every leaf is a terminal; ids ascending.
std::vector<int> prune_leaves(const Graph& g, const Adjacency& adj, const std::vector<int>& edges);

}  // namespace netplan::steiner
