// dual_ascent.h -- Wong's dual ascent on the directed cut formulation: a lower bound on the cost
// of every Steiner tree. Edges become two arcs; a root terminal must reach every other terminal.
// While some terminal t is not reached from the root along arcs of reduced cost 0, the set W of
// vertices that reach t along such arcs is a cut every tree crosses: the cheapest reduced cost
// into W is added to the bound and taken off every arc into W.
#pragma once

#include "steiner/graph.h"

#include <vector>

namespace netplan::steiner {

struct DualAscent {
    double lower_bound = 0;
    bool complete = true;  // false when the time limit stopped the ascent (the bound holds still)
    std::vector<double> reduced;  // of each arc (2e: u -> v, 2e + 1: v -> u) at the end, when asked
};

// g must pass check_graph and have its terminals joined; root is one of its terminals (-1: the
// first). The bound holds at every step, so a time limit (seconds, <= 0 for none) only makes it
// weaker. With keep_reduced, the arcs' reduced costs are returned: when the ascent is complete,
// the arcs of reduced cost 0 join the root to every terminal.
DualAscent dual_ascent(const Graph& g, double seconds, int root = -1, bool keep_reduced = false);

// The vertices the root reaches along arcs of reduced cost 0 (1 where reached): a set whose
// induced subgraph joins every terminal after a complete ascent from that root.
std::vector<char> saturated_reach(const Graph& g, const std::vector<double>& reduced, int root);

}  // namespace netplan::steiner
