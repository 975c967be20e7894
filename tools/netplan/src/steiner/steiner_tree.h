// steiner_tree.h -- a cheap Steiner tree in a graph and a proven lower bound on the cheapest one.
// The tree starts from a given tree (or Mehlhorn's) and is improved by rounds of local search
// until a round saves little (SteinerOptions::min_pass_gain): the minimum spanning tree of its
// vertices with non-terminal leaves pruned, key-vertex elimination, key-path exchange, and
// Steiner-vertex insertion and elimination. The bound is dual ascent after the reductions.
#pragma once

#include "steiner/graph.h"

#include <optional>
#include <string>
#include <vector>

namespace netplan::steiner {

struct SteinerOptions {
    int max_passes = 1000;      // rounds of all the local searches
    double min_pass_gain = 1e-4;  // a round saving less than this share of the cost is the last
    double bound_seconds = 0;   // limit of the dual ascent, <= 0 for none (the bound holds anyway)
};

struct SteinerResult {
    std::vector<int> edges;   // ids of g, ascending: one tree holding every terminal, leaves terminals
    double cost = 0;
    double start_cost = 0;    // of the starting tree, its non-terminal leaves pruned
    double lower_bound = 0;   // no tree holding every terminal costs less
    bool bound_complete = true;
    int passes = 0;
    double seconds = 0;       // improvement and bound together
    double bound_seconds = 0; // of which the reductions and the dual ascent
};

// Throws std::invalid_argument for a graph check_graph refuses, terminals no path joins, or a
// starting tree that is not one tree holding every terminal (the message names the edge). The
// same input gives the same tree: every choice is broken by vertex or edge id.
SteinerResult steiner_tree(const Graph& g, const std::optional<std::vector<int>>& start,
                           const SteinerOptions& options = {});

}  // namespace netplan::steiner
