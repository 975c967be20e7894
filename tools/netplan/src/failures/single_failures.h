// single_failures.h -- what one failure cuts, for every link cut and every point lost, exactly and
// in close to linear time: the bridges and the tree of two-edge-connected pieces answer link cuts,
// the blocks and the block-cut tree answer point losses, and the demands each element separates
// are counted on tree paths from their lowest common ancestors (main_loop.h says what a point is
// cut off from).
#pragma once

#include "failures/network_view.h"

#include <cstdint>
#include <vector>

namespace netplan::failures {

struct Impact {
    int points = 0, hubs = 0;  // cut off from their main loop
    std::int64_t taille = 0;   // their taille
    int demands = 0;           // demands joined before and left with no path at all in the network
    double volume = 0;         // their volume, exact to the nearest double
    bool cuts_anything() const { return points > 0 || demands > 0; }
};

// What stays joined whatever single element fails (a point lost never counts against itself):
// against link cuts, the points two-edge-connected to their main loop (with groups: those that no
// single group cut parts from the main loop's root); against point losses, those with no
// articulation point between them and it. A part with no cycle protects its anchor alone,
// a lone point protects itself (it is its own main loop).
struct Protected {
    int points = 0, hubs = 0;  // never cut off from their main loop
    double volume = 0;         // of the demands that keep a path
};

struct FailureAnalysis {
    std::vector<int> part;          // per point: its connected part, numbered by their first points
    std::vector<char> on_main_loop; // per point
    // A lost point and the demands from or to it are not counted in its own impact: they are lost
    // with it whatever the network. A link from a point to itself cuts nothing.
    std::vector<Impact> link_cut;    // per link; with groups (network_view.h) none cuts anything
    bool by_groups = false;          // the view's groups are the elements cut, not its links
    std::vector<Impact> group_cut;   // per group of links cut together, with groups
    std::vector<Impact> point_loss;  // per point
    // Per demand: it has a path now and after any single link cut (with groups: any single group
    // cut) / after the loss of any single point other than its two ends. A demand from a point to
    // itself survives both.
    std::vector<char> survives_link_cut, survives_point_loss;
    int points = 0, hubs = 0;  // in the network
    double volume = 0;         // of all demands
    Protected against_link_cut, against_point_loss;
};

// Checks the view (check_network's errors) and analyses every element:
// O((points + links + demands) α) time, O(points + links + demands) memory; with groups, the link
// cuts as group_cuts.h says.
FailureAnalysis analyse_failures(const NetworkView& net);

}  // namespace netplan::failures
