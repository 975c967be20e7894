// parts.h -- how the points fall apart: the parts of the designed network and the sub-networks
// that the looping works on.
#pragma once

#include "inputs/network.h"
#include "stages/stages.h"

#include <limits>
#include <unordered_map>
#include <vector>

namespace netplan {

// The connected parts of the built, tree and loop links over all the points (a point on no link
// is a part of its own).
struct Parts {
    int count = 0;
    std::vector<int> largest;  // the sizes of the largest five, descending
};
Parts network_parts(const Points& points, const Links& network);

// The same parts point by point: each point's part, numbered by size (largest first; parts of one
// size in the order of their union-find roots), and the size of each.
struct PointParts {
    std::vector<int> part;  // per point, input order
    std::vector<int> size;  // per part, descending
};
PointParts point_parts(const Points& points, const std::unordered_map<int, int>& at, const Links& network);
Parts network_parts(const PointParts& p);
// The same counted over the first `sites` points alone (the parts that hold one or more).
Parts network_parts(const PointParts& p, int sites);

// A sub-network as Bouclage numbers it: a connected part of the current (built + tree) and
// available links, numbered by the first appearance of its points in the available links, then
// the current ones. It is looped when it has more than two points and a current link; its stop
// targets hold within it, so the overall shares can end below a target. Its points and on_loop
// count the first `sites` points alone (looped: of all points, as Bouclage sees them).
struct Subnetwork {
    int number = 0;
    int points = 0, on_loop = 0;  // on_loop: its points on a loop of the designed network
    bool looped = false;
};
std::vector<Subnetwork> subnetworks(const Points& points, const std::unordered_map<int, int>& at, const Design& d,
                                    const Links& built, const std::vector<bool>& on_loop,
                                    int sites = std::numeric_limits<int>::max());

}  // namespace netplan
