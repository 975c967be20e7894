// group_cuts.h -- what each cut of a group of links that fail together (a trench: every link along
// it at once) cuts, exactly, for every group.
//
// A spanning forest of the network hangs from each part's root (main_loop.h). A cut removes the
// group's forest links, which split a part into fragments (the points below the same nearest
// removed forest link, or the root), and the group's other links join fragments no more; a point is
// cut off when its fragment is no longer joined to the root's, a demand is separated when its ends'
// fragments are no longer joined. The links and the demands between fragments are points of the
// plane (one from x to y is (x, y) and (y, x) in the forest's depth-first order), summed over the
// rectangles of the removed links' subtrees and turned into sums between fragments on the tree of
// those links. A group that holds k forest links costs O(k^2) rectangles, a group of none nothing:
// O((points + links + demands + rectangles) log) in all; a group whose cut makes more than 2,048
// fragments is settled instead by searching the network without its links.
#pragma once

#include "failures/blocks.h"
#include "failures/main_loop.h"
#include "failures/network_view.h"
#include "failures/single_failures.h"
#include "failures/volume_units.h"

#include <span>

namespace netplan::failures {

// Fills out.group_cut (per group of net), and, over the groups as the elements that are cut,
// out.survives_link_cut for the demands `pairs` (two distinct ends in one part) and
// out.against_link_cut's points and hubs. Each demand's survival compares the sums of random
// 128-bit values of its ends' fragments over all cuts: wrong only when two such sums coincide.
void cut_groups(const NetworkView& net, const Blocks& b, const MainLoops& ml, const VolumeScale& scale,
                std::span<const Units> units, std::span<const int> pairs, FailureAnalysis& out);

}  // namespace netplan::failures
