// coverage_curve.h -- what each loop link bought: the share of points and of taille on a loop
// against the cumulative cost of the loop links, in the order the looping added them.
#pragma once

#include "inputs/network.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace netplan {

struct CurvePoint {
    double cost;          // the loop links added so far, summed exactly (CostSum) then rounded once
    double points_share;  // points on a cycle of built + tree + those loop links, over all points
    double taille_share;  // their taille over the total taille (0 when the total is 0)
};

// Entry 0 is the network before looping (cost 0), entry k the network with the first k loop
// links. The last entry's shares are those of the designed network. With more loop links than
// max_entries - 1, entries are kept at evenly spaced k, always with the first and the last.
// Incremental: a spanning forest of the final network (built and tree links first), then each link
// that closes a cycle contracts the forest path it spans with a union-find, marking the points on
// it; O((points + links) * alpha) in all.
// `at`: point id -> input position. Only the points before position `counted` count in the shares
// (all when it is negative): the sites, not the tree's junctions after them.
std::vector<CurvePoint> coverage_curve(const Points& points, const std::unordered_map<int, int>& at, const Links& built,
                                       const Links& tree, const Links& loops, size_t max_entries = 1001,
                                       int counted = -1);

}  // namespace netplan
