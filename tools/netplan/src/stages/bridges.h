// bridges.h -- the links whose removal separates their ends, over the points of a design.
#pragma once

#include "inputs/network.h"

#include <utility>
#include <vector>

namespace netplan {

struct Adjacent {
    int to, link;
};

// The links of `links` between two distinct points of `points`, by point position (input order).
// Links naming an unknown point and self-links are left out: their `ends` are {-1, -1}.
struct PointGraph {
    std::vector<std::vector<Adjacent>> adj;  // adj[v]: the links at point v, in link order
    std::vector<std::pair<int, int>> ends;   // per link of `links`
};
PointGraph point_graph(const Points& points, const Links& links);

// Per link of the graph: true when it is a bridge (entry times and low links, walked with an
// explicit stack, so chains of any length are fine). Parallel links are never bridges.
std::vector<bool> bridges(const PointGraph& g);

}  // namespace netplan
