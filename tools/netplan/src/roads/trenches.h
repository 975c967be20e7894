// trenches.h -- what is dug for a set of links along the roads: every road piece that one or more
// of the links run along is one trench, dug once however many links share it.
#pragma once

#include "roads/road_candidates.h"

#include <cstdint>
#include <string>
#include <vector>

namespace netplan {

struct Trenches {
    std::vector<uint32_t> piece;   // the pieces dug, in increasing order
    std::vector<uint32_t> links;   // of each: how many of the links run along it
    struct ByClass {
        std::string cls;
        double km = 0, cost = 0;
    };
    std::vector<ByClass> by_class;  // of the classes dug, in the graph's order of classes
    double km = 0, cost = 0;        // the trenches, each once
    double links_km = 0;            // the links along their pieces, each link whole (stubs left out)
    double links_cost = 0;          // the trench costs the links carry, each its own
    // The links' length over the trenches' (1 when no piece is shared; 0 with nothing dug).
    double sharing() const { return km > 0 ? links_km / km : 0; }
};

// The trenches of candidate rows `rows` of rc (positions in rc's links; a row given twice counts
// twice). Throws std::out_of_range for a row that rc has not.
Trenches trenches_of(const RoadCandidates& rc, const std::vector<int>& rows);

}  // namespace netplan
