// main_loop.h -- the main loop of each connected part: what a point must stay joined to.
//
// A part's main loop is its block holding a cycle (two links or more) with the most hubs, then the
// most points, then the most taille, then the lowest point; a part with no cycle (a tree, a lone
// point) has for main loop one point, its anchor: its hub of most taille, else its point of most
// taille, the first in input order. Invariant: a main loop less any one point or link is still
// joined, so after a single failure a point is cut off exactly when it is no longer joined to what
// is left of its main loop (all of its part is cut off when the anchor itself is lost).
#pragma once

#include "failures/blocks.h"
#include "failures/network_view.h"

#include <vector>

namespace netplan::failures {

struct MainLoops {
    std::vector<int> block;    // per part: the main loop's block, -1 for a part with no cycle
    std::vector<int> anchor;   // per part: the anchor (a part with no cycle), else its lowest point
    std::vector<char> on;      // per point: on its part's main loop
    // Per part: what a point must stay joined to when one failure may split the main loop itself
    // (links that fail together): the anchor, or the main loop's hub of most taille, else its
    // point of most taille, the first in input order.
    std::vector<int> root;
};

MainLoops main_loops(const NetworkView& net, const Blocks& b);

}  // namespace netplan::failures
