// demand_paths.h -- what each demand got from the routes: its distance and path length, read from
// the path Dijkstra traced for it (no further search).
#pragma once

#include "inputs/network.h"
#include "stages/stages.h"

#include <vector>

namespace netplan {

// A demand's path is the one Dijkstra routed it on: a shortest path over the designed network.
// `distance` sums its link costs from the origin, as the search added them; `links` counts them.
struct DemandPath {
    double distance = 0;
    int links = 0;
    bool routed = false;  // false for a demand from a point to itself or with no path
};

// One entry per demand, in input order, from each demand's route rows; O(demands + path rows).
std::vector<DemandPath> demand_paths(const Routes& routes, const Demands& demands, const PathRows& paths);

// Demands routed, from a point to itself, and with no path, as demand_paths finds them.
struct DemandCount {
    int routed = 0, same_point = 0, no_path = 0;
};
DemandCount count_demands(const Demands& demands, const std::vector<DemandPath>& paths);

}  // namespace netplan
