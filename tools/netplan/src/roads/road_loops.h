// road_loops.h -- the candidates the looping takes along the roads: road paths between sites
// through the road graph without the tree's pieces, so that a loop link shares no trench with the
// tree it protects; as links with their paths and lines.
#pragma once

#include "inputs/candidate_options.h"
#include "inputs/network.h"
#include "roads/road_candidates.h"

#include <cstdint>
#include <vector>

namespace netplan {

struct RoadLoops {
    Links links;                        // sorted by their ends' input positions, each pair once
    LinkLines lines;                    // of each link not straight, by key; link: its row here
    std::vector<size_t> path_start{0};  // link r runs along pieces path[path_start[r] .. path_start[r + 1] - 1]
    std::vector<uint32_t> path;         // of rc's graph, from the link's first end; none of the tree's
};

// The loop candidates of a tree along rc's roads (loop_candidates from every site's road vertex
// over the graph without the pieces of the tree's rows): cost c.cost_fixed + the trench costs along
// the path. `candidates` are rc's links (in.candidates, whose rows rc's paths are), `tree` the rows
// the tree took of them (by their ends). Pairs a built link joins and pairs longer than c.max_km
// along their line are left out, as for the candidates. Throws std::logic_error for a tree row
// whose pair no candidate has.
RoadLoops road_loops(const RoadCandidates& rc, const Points& p, const Links& built, const Links& candidates,
                     const Links& tree, const CandidateOptions& c);

// The same between any points of a tree: `ends` gives each point of p (input position) its road
// vertex and its stub (a junction of the tree: its own vertex, no stub), `in_tree` marks the tree's
// pieces of g. Pairs a link of `built` joins are left out.
RoadLoops road_loops(const RoadGraph& g, const SiteSnaps& ends, const Points& p, const Links& built,
                     const std::vector<bool>& in_tree, const CandidateOptions& c);

// The position in `candidates` of the first row joining each row of `rows` (by their ends, either
// way round); throws std::logic_error naming a row no candidate joins.
std::vector<int> candidate_rows(const Links& candidates, const Links& rows);

}  // namespace netplan
