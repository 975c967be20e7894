// dug_trenches.h -- what a design along the roads digs: every road piece that one or more of its
// tree and loop links run along is one trench, dug once; and which points stay joined to their
// main loop whatever single trench is cut. Built links have no road path and dig nothing; the
// improved tree's links carry paths of their own.
#pragma once

#include "base/cost_sum.h"
#include "inputs/network.h"
#include "roads/road_candidates.h"
#include "roads/road_loops.h"
#include "roads/trench_cuts.h"
#include "roads/trenches.h"
#include "stages/stages.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace netplan {

struct DugTrenches {
    Trenches dug;  // the pieces, each once, with how many links run along each, by class
    // Of each trench (dug.piece's order): the designed links along it, as (id1, id2), tree first.
    std::vector<std::vector<std::pair<int, int>>> links_in;
    // The same by position: tree row r is r, loop row r is the tree's size + r.
    std::vector<std::vector<int>> rows_in;
    // What is built: the links' costs with each trench counted once, plus the sites' stubs.
    CostSum to_build;
    double stub_km = 0, stub_cost = 0;
    TrenchCuts cuts;  // over the trench graph; secure: of each point, input order
    int64_t points = 0, points_secure = 0, hubs = 0, hubs_secure = 0;
};

// The trenches of d's tree and loop rows along rc's candidate paths (a row takes the path of the
// first candidate of its pair in in.candidates, whose rows are rc's; with `loops`, a loop row that
// of its pair there; with `tree`, a tree row that of its pair in tree->links, the others those of
// the candidates). Throws std::logic_error for a designed row whose pair no candidate has.
DugTrenches dug_trenches(const RoadCandidates& rc, const Input& in, const Design& d, const RoadLoops* loops = nullptr,
                         const RoadLoops* tree = nullptr);

}  // namespace netplan
