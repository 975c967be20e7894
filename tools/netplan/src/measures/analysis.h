// analysis.h -- what the design achieved, measured on the designed network itself.
#pragma once

#include "inputs/network.h"
#include "stages/stages.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace netplan {

// For each point (input order): true when it lies on a cycle of `links` (parallel links form a
// cycle, a self-link does not). The walk uses an explicit stack, so chains of any length are fine.
std::vector<bool> on_a_loop(const Points& points, const Links& links);

struct Coverage {
    int64_t points = 0, points_on_loop = 0;
    int64_t hubs = 0, hubs_on_loop = 0;    // a hub is a point whose sup is 1
    int64_t large = 0, large_on_loop = 0;  // a large point's taille is at least the large size
    int64_t taille = 0, taille_on_loop = 0;
};
Coverage coverage(const Points& points, const std::vector<bool>& on_loop, int large_size);

// The index of every point identifier (identifiers are unique: read_input refuses repeats).
std::unordered_map<int, int> index_of(const Points& p);

}  // namespace netplan
