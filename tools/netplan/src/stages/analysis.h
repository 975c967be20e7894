// analysis.h -- what the design achieved, measured on the designed network itself.
#pragma once

#include "inputs/network.h"
#include "stages/stages.h"

#include <cstdint>
#include <vector>

namespace netplan {

// For each point (input order): true when it lies on a cycle of `links` (parallel links form a
// cycle, a self-link does not). The walk uses an explicit stack, so chains of any length are fine.
std::vector<bool> on_a_loop(const Points& points, const Links& links);

struct Coverage {
    int64_t points = 0, points_on_loop = 0;
    int64_t hubs = 0, hubs_on_loop = 0;  // a hub is a point whose sup is 1
    int64_t taille = 0, taille_on_loop = 0;
};
Coverage coverage(const Points& points, const std::vector<bool>& on_loop);

// A demand is routed when its two ends differ and are joined by the network (costs are finite,
// so Dijkstra settles every point it can reach; with negative costs this count can differ from
// what Dijkstra settles).
struct DemandCount {
    int routed = 0, same_point = 0, no_path = 0;
};
DemandCount count_demands(const Points& points, const Links& network, const Demands& demands);

}  // namespace netplan
