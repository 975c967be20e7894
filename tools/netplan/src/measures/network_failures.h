// network_failures.h -- what each single failure of the designed network cuts, and the load each
// of its links carries, measured once over the demands' routes.
#pragma once

#include "failures/failures_csv.h"
#include "failures/network_columns.h"
#include "failures/single_failures.h"
#include "inputs/network.h"
#include "measures/demand_paths.h"
#include "measures/dug_trenches.h"
#include "roads/road_graph.h"
#include "stages/stages.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace netplan {

// Network links by position: the built links, then the tree's, then the loops' (Design::network).
struct NetworkFailures {
    failures::NetworkColumns columns;      // the links alone (the demands' are dropped once measured); points: see view()
    failures::FailureAnalysis analysis;
    std::vector<double> load;              // per network link
    std::vector<double> route_load;        // per route row: the load of the network link it is
    std::vector<failures::FailureRow> rows;  // failures.csv's, worst first
    int tree_start = 0, loops_start = 0;   // where the tree's and the loops' links begin
    // Along the roads, the elements cut are the groups: each trench dug (DugTrenches' order), then
    // each built link alone (it runs along no known trench); named as failures.csv names them.
    std::vector<failures::GroupName> group_names;
    int counted = -1;  // the points counted in every figure (the sites), all when negative

    // The loads of the built links, the tree's and the loops', each in its rows' order.
    std::span<const double> built_load() const { return std::span(load).first(tree_start); }
    std::span<const double> tree_load() const { return std::span(load).subspan(tree_start, loops_start - tree_start); }
    std::span<const double> loops_load() const { return std::span(load).subspan(loops_start); }

    // The view over `points` (the design's own, wherever the design now lives).
    failures::NetworkView view(const Points& points) const;
};

// `paths` rows: each demand's route rows, as demand_paths gives them. With `trenches` (dug along
// `roads`), a cut is a trench's: every tree and loop link along it fails at once. Only the first
// `counted` points (all when negative) count in the figures: a tree's junctions after them do not.
NetworkFailures network_failures(const Input& in, const Design& d, const PathRows& paths,
                                 const DugTrenches* trenches = nullptr, const RoadGraph* roads = nullptr,
                                 int counted = -1);

}  // namespace netplan
