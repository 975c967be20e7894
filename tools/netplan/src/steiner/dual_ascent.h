// dual_ascent.h -- Wong's dual ascent on the directed cut formulation: a lower bound on the cost
// of every Steiner tree. Edges become two arcs; a root terminal must reach every other terminal.
// While some terminal t is not reached from the root along arcs of reduced cost 0, the set W of
// vertices that reach t along such arcs is a cut every tree crosses: the cheapest reduced cost
// into W is added to the bound and taken off every arc into W.
#pragma once

#include "steiner/graph.h"

namespace netplan::steiner {

struct DualAscent {
    double lower_bound = 0;
    bool complete = true;  // false when the time limit stopped the ascent (the bound holds still)
};

// g must pass check_graph and have its terminals joined. The bound holds at every step, so a
// time limit (seconds, <= 0 for none) only makes it weaker.
DualAscent dual_ascent(const Graph& g, double seconds);

}  // namespace netplan::steiner
