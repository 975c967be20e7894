// measured_design.h -- a design and what is measured on it, built once after the stages: every
// writer reads it, none measures again.
#pragma once

#include "inputs/gis_options.h"
#include "inputs/network.h"
#include "measures/layout.h"
#include "measures/demand_paths.h"
#include "measures/dug_trenches.h"
#include "measures/network_failures.h"
#include "measures/parts.h"
#include "measures/routed_links.h"
#include "measures/row_lengths.h"
#include "measures/summary.h"
#include "planning/looping_report.h"
#include "stages/looping_options.h"
#include "stages/stages.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace netplan {

// What the design was asked with, as the outputs record it.
struct DesignAsked {
    std::string source;       // the input path, or the name a host gave its tables
    LoopingTable table{};
    planning::LoopingChoice looping;
    GisOptions gis;
};

struct MeasuredDesign {
    DesignAsked asked;
    Input in;
    Design design;
    std::unordered_map<int, int> at;  // point id -> input position (ids are unique)
    std::vector<bool> on_loop;        // per point, input order: on a cycle of the network
    std::vector<DemandPath> paths;    // per demand, input order
    RowLengths lengths_m;             // per row of each stage, with coordinates
    RoutedLinks routed;
    PointParts parts;                 // of the network, point by point
    NetworkFailures failures;         // each single failure's impact and each link's load
    PlaneLayout plane;  // the stress layout both maps place points by without coordinates, else empty
    // Counts, exact costs and their doubles, parts, sub-networks, coverage, demands counted, lengths
    // per stage in km, the coverage curve and the looping's report; its command options hold the
    // design's own (the looping, snapping, candidates), a writer adds its own.
    Summary summary;
    // Along the roads (--roads) only: the road graph and each candidate's path, and what is dug.
    std::shared_ptr<const RoadCandidates> roads;
    std::shared_ptr<const RoadLoops> road_loops;  // the loops' candidates, off the tree's trenches
    std::shared_ptr<const RoadLoops> tree_paths;  // the improved tree's links and their paths, else none
    std::optional<DugTrenches> trenches;
    double measured_ms = 0;  // reading, stages, bound and measuring, all of design()
    double after_stages_ms = 0;  // the looping's own work after the library calls (a greedy run's bound)
    // With the Steiner tree on the roads: the design's tree is the improved one, its junctions the
    // last `junctions` points (size 0, no hub, counted nowhere); Kruskal's rows and their lengths.
    int junctions = 0;
    std::optional<Links> spanning;
    std::vector<double> spanning_m;
    int sites() const { return in.points.size() - junctions; }

    // The input position of a point id, -1 for an id that is no point.
    int position(int id) const {
        const auto it = at.find(id);
        return it == at.end() ? -1 : it->second;
    }
};

// The figures of a design from what is measured on it; the looping and the command options are the
// caller's (measure_design sets them).
Summary summarize(const MeasuredDesign& m);
FailureSummary failure_summary(const MeasuredDesign& m);

// Told as each measure starts ("demand paths", ...) and ends; either may be empty.
struct MeasureSteps {
    std::function<void(const std::string& what)> start, done;
};

// Measures `d`, designed from `in` as `asked` says, once; with `roads` (the candidates along the
// roads that in.candidates came from; `road_loops`, the links the looping took its loops from) its
// trenches too; with the improved tree, `tree_paths` its links' road paths and `junctions` the
// points after the sites that count nowhere.
MeasuredDesign measure_design(DesignAsked asked, Input in, Design d, const planning::LoopingReport& looping,
                              std::shared_ptr<const RoadCandidates> roads = nullptr,
                              std::shared_ptr<const RoadLoops> road_loops = nullptr,
                              const MeasureSteps& steps = {}, std::shared_ptr<const RoadLoops> tree_paths = nullptr,
                              int junctions = 0);

}  // namespace netplan
