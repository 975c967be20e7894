// site_target.h -- a points stop target counted over the sites alone: the points after the first
// `sites` (the improved tree's junctions) count neither as points of a sub-network nor as secured.
#pragma once

#include "inputs/network.h"

namespace netplan {

// The loops Bouclage adds with a points target of `percent` when only the first `sites` points
// count: `loops` are its rows with that target switched off (sub-network by sub-network, each in
// the order added; the others unchanged), and of each sub-network (a part of current + available)
// the rows kept are the shortest prefix at which its sites on a loop of current + those rows are
// no longer strictly below percent / 100 of its sites (all of them when none is; none when it holds
// no site). Bouclage's choice of the next link does not depend on the target, so the prefix is
// what it adds with the target counted so.
Links sites_target_loops(const Points& points, int sites, const Links& current, const Links& available,
                         const Links& loops, int percent);

}  // namespace netplan
