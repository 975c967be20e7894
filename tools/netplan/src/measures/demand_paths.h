// demand_paths.h -- what each demand got from the routes: its distance and path length, found over
// Dijkstra's rows alone (no further library call).
#pragma once

#include "inputs/network.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace netplan {

// Dijkstra's rows hold a shortest path of every demand that has one, so a search over the links
// of those rows finds each demand's shortest distance over the designed network. `links` counts
// the links of that path, the fewest among paths of equal distance.
struct DemandPath {
    bool routed = false;  // false for a demand from a point to itself or with no path
    double distance = 0;  // the sum of its link costs, from the origin
    int links = 0;
};

// The route rows each demand's path runs over: demand d's are rows[start[d] .. start[d + 1]), from
// its destination back to its origin, none for a demand that is not routed.
struct PathRows {
    std::vector<std::int64_t> start;
    std::vector<int> rows;
};

// One entry per demand, in input order; `rows`, when given, receives each path's route rows. Searches once per distinct origin, stopping when all its
// destinations are settled: O(O * R log R) for O origins and R route rows, at worst.
// `at`: point id -> input position.
std::vector<DemandPath> demand_paths(const Points& points, const std::unordered_map<int, int>& at,
                                     const Routes& routes, const Demands& demands,
                                     PathRows* rows = nullptr);

// Demands routed, from a point to itself, and with no path, as demand_paths finds them.
struct DemandCount {
    int routed = 0, same_point = 0, no_path = 0;
};
DemandCount count_demands(const Demands& demands, const std::vector<DemandPath>& paths);

}  // namespace netplan
