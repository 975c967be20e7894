// loop_candidates.h -- candidate loop links that share no trench with the tree they protect: road
// paths between vertices of the tree through the road graph without the tree's pieces.
#pragma once

#include "roads/road_graph.h"

#include <cstdint>
#include <vector>

namespace netplan {

struct LoopCandidate {
    uint32_t from, to;             // positions in `ends`, from < to
    double cost;                   // the trench costs along path
    std::vector<uint32_t> path;    // pieces, in order from ends[from]'s vertex; none of the tree's
};

// One search from all of `ends` (road vertices of the tree: its sites' vertices and the junctions it
// passes) over g without the pieces marked in `tree`, and a candidate for every pair of ends whose
// regions touch there (Mehlhorn's construction on that graph), at the cost of the two regions'
// shortest paths and the piece between them: a minimum spanning tree of these pairs is one of the
// complete graph of shortest trench costs between the ends on that graph. Sorted by (from, to), each
// pair once; ends at one vertex make no candidate. tree has one entry per piece of g.
std::vector<LoopCandidate> loop_candidates(const RoadGraph& g, const std::vector<bool>& tree,
                                           const std::vector<uint32_t>& ends);

}  // namespace netplan
