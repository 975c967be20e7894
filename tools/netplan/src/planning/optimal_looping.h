// optimal_looping.h -- the cheapest looping that reaches every switched-on target, and the bound
// that tells how good a greedy looping is.
#pragma once

#include "inputs/network.h"
#include "planning/looping_report.h"
#include "stages/looping_options.h"

namespace netplan::planning {

struct OptimalLooping {
    Links loops;  // rows as in the available links, most points put on a loop first
    LoopingReport report;
};

// The looping of built + tree (`current`) with `available` links that reaches, in every
// sub-network, every target switched on in the table at once (Bouclage stops at the first one),
// or with none switched on puts on a loop every point that some link can. Within the time limit,
// the best answer found and the bound proven. `greedy` (Bouclage's loops, when given) is the
// solver's first answer if it meets every target, and is returned unless a cheaper one is found;
// it is returned too when the limit passes before the program is built (then the whole step
// keeps within the limit; without it the program is always built).
OptimalLooping optimal_looping(const Points& points, const Links& current, const Links& available,
                               const LoopingTable& table, double time_limit_seconds,
                               const Links* greedy = nullptr);

// How far `loops` (some of `available`, as Bouclage writes them) may be from the cheapest looping
// that puts on a loop, in each sub-network, at least as much of each switched-on quantity (of the
// points when none is) as they do.
LoopingReport greedy_gap(const Points& points, const Links& current, const Links& available,
                         const Links& loops, const LoopingTable& table, double time_limit_seconds);

}  // namespace netplan::planning
