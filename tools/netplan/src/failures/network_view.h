// network_view.h -- a designed network as the failure analysis reads it: points, links and demands
// by position, over the caller's own columns (nothing is copied).
#pragma once

#include "failures/point_weight.h"

#include <cstdint>
#include <span>

namespace netplan::failures {

// Every index is a position (0-based, input order). Links are the designed network's links of every
// kind, parallel ones and links from a point to itself included (the latter join nothing).
struct NetworkView {
    std::span<const int> id, sup, taille;      // per point; a hub is a point whose sup is 1
    std::span<const int> link_a, link_b;       // per link: its two ends
    std::span<const int> origin, destination;  // per demand
    std::span<const double> volume;            // per demand (0 or more), or empty for 1 each
    // The network links each demand's route uses: demand d's are route_links[route_start[d] ..
    // route_start[d + 1]), none for a demand that is not routed. Both empty for no routes at all.
    std::span<const std::int64_t> route_start;
    std::span<const int> route_links;
    // Links that fail together (a trench: every link along it at once): group g's links are
    // group_links[group_start[g] .. group_start[g + 1]). With groups the groups are the elements
    // that are cut, and a link in no group is never cut; both empty: each link is cut alone.
    std::span<const std::int64_t> group_start;
    std::span<const int> group_links;
    // Points counted in every figure: the first `counted` positions, all when negative. The others
    // (a tree's street junctions) join, cut and are lost as any point, but count as no point.
    int counted = -1;

    int points() const { return static_cast<int>(id.size()); }
    int links() const { return static_cast<int>(link_a.size()); }
    int demands() const { return static_cast<int>(origin.size()); }
    bool by_groups() const { return !group_start.empty(); }
    int groups() const { return group_start.empty() ? 0 : static_cast<int>(group_start.size()) - 1; }
    double volume_of(int d) const { return volume.empty() ? 1.0 : volume[d]; }
    bool counts(int v) const { return counted < 0 || v < counted; }
    // What point v adds to the points, hubs and taille of a set.
    Weight weight(int v) const { return {counts(v) ? 1 : 0, counts(v) && sup[v] == 1, counts(v) ? taille[v] : 0}; }
};

// The most points and the most links the analysis takes (its trees hold up to both together).
inline constexpr std::int64_t max_points = std::int64_t{1} << 29;
inline constexpr std::int64_t max_links = std::int64_t{1} << 29;

// Throws std::invalid_argument naming the first column and row that break the view's rules
// ("link 3: end 12 is not a point position (0 to 9)"), std::length_error beyond the limits above
// (the groups' links count as links).
void check_network(const NetworkView& net);

}  // namespace netplan::failures
