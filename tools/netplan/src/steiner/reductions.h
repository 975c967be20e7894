// reductions.h -- tests that shrink a Steiner problem without changing its optimum's cost:
// non-terminals of degree one go, a non-terminal of degree two becomes one edge between its
// neighbours, of parallel edges the cheapest stays, and a terminal of degree one takes its edge
// into every tree (its neighbour becomes a terminal).
#pragma once

#include "steiner/graph.h"

namespace netplan::steiner {

struct Reduced {
    Graph graph;              // vertices renumbered 0 .. n'-1, those left without an edge dropped
    double fixed_cost = 0;    // edges every tree of the original holds
    // The optimum of the original costs fixed_cost plus the optimum of graph.
};

// g must pass check_graph and have its terminals joined.
Reduced reduce(const Graph& g);

}  // namespace netplan::steiner
