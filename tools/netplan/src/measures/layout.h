// layout.h -- positions in a plane for a network whose points carry no coordinates, shared by the
// SVG map and the HTML page so that both show the same picture.
#pragma once

#include "inputs/network.h"

#include <unordered_map>
#include <vector>

namespace netplan {

struct PlaneLayout {
    std::vector<double> x, y;  // one per point, in link lengths (a link is about 1 long); y grows down
};

// Stress layout of the graph of points 0 .. n-1 and the links (a[k], b[k]) (positions, not ids;
// self-links and repeated links are harmless): each connected part is started from the classical
// scaling of its hop distances to up to 50 pivot points (pivot MDS), refined by sparse stress
// majorization (links at length 1, second neighbours at 2, pivots at their hop distance), and nudged
// apart where two points would sit on one another. The parts are then packed in rows, largest
// first, points on no link last. Deterministic (no random numbers, a fixed order of updates) and
// near-linear: O(pivots * (n + links)) per sweep, a fixed number of sweeps.
PlaneLayout stress_layout(int n, const std::vector<int>& a, const std::vector<int>& b);

// The stress layout of the points (input order) over `links`, which name points by id (`at`: each
// id's position; links to unknown ids are left out): what both maps show when the points have no
// coordinates. Empty when they have them.
PlaneLayout network_layout(const Points& p, const std::unordered_map<int, int>& at, const Links& links);

}  // namespace netplan
