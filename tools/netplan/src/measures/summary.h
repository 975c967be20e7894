// summary.h -- the figures of one design: counts and costs per stage, parts, coverage, demands,
// times, and what the design was made from.
#pragma once

#include "inputs/candidate_options.h"
#include "inputs/road_options.h"
#include "inputs/network.h"
#include "base/tile_source.h"
#include "measures/analysis.h"
#include "measures/coverage_curve.h"
#include "measures/demand_paths.h"
#include "roads/trenches.h"
#include "measures/parts.h"
#include "measures/routed_links.h"
#include "measures/row_lengths.h"
#include "planning/looping_report.h"
#include "base/cost_sum.h"
#include "failures/single_failures.h"
#include "stages/looping_options.h"
#include "stages/stages.h"
#include "steiner/tree_report.h"

#include <optional>
#include <string>
#include <vector>

namespace netplan {

// Sub-networks of more points than this are listed one by one.
constexpr int kSubnetworkListed = 100;

// The command's options beyond the looping table, so that the design can be repeated from its
// outputs.
struct CommandOptions {
    std::string looping = planning::LoopingChoice{}.method;  // --looping
    std::optional<double> time_limit;            // --time-limit, seconds, when given
    double snap_m = 50;                          // --snap-m
    std::optional<CandidateOptions> candidates;  // --candidates: how they were made
    std::optional<RoadOptions> roads;            // --roads and its options, with the candidates along them
    std::optional<TileSource> tiles;             // --tiles, --tiles-subdomains
    bool overwrite = false, quiet = false;
    planning::Protect protect = planning::Protect::kLinks;  // --protect
};

// What a design along the roads digs (see dug_trenches.h), for the summary.
struct TrenchSummary {
    int trenches = 0;                     // road pieces dug
    double km = 0, cost = 0;              // the trenches, each once
    std::vector<Trenches::ByClass> by_class;  // the classes dug, in the road graph's order
    double links_km = 0, links_cost = 0;  // the links along the roads, each its own
    double sharing = 0;                   // links_km / km
    double stub_km = 0, stub_cost = 0;
    CostSum to_build_sum;                 // each trench once, the links' fixed costs, the stubs
    int bridges = 0;                      // trenches whose cut splits the trench graph
    int64_t points = 0, points_secure = 0, hubs = 0, hubs_secure = 0;  // joined to their main loop after any one cut
};

// The elements whose loss cuts the most, and the links that carry the most.
constexpr int kWorstFailures = 20, kBusiestLinks = 10;

// One failing element as the outputs name it: a point lost (its id), a link cut (its kind
// "built", "tree" or "loop", and its ends' ids), or along the roads a trench cut (kind "trench":
// its id, class and length, as failures.csv gives them).
struct FailureElement {
    bool is_point = false;
    std::string kind;  // "point", "trench", or the link's kind
    int point = 0, a = 0, b = 0;
    std::string trench, trench_class, length_m;
    failures::Impact impact;
};

struct BusyLink {
    std::string kind;
    int a = 0, b = 0;
    double load = 0;
};

struct FailureSummary {
    int points = 0, hubs = 0;  // of the network
    double volume = 0;         // of all demands
    // Along the roads, against_link_cut is against any single trench cut.
    bool by_trenches = false;
    failures::Protected against_link_cut, against_point_loss;
    int elements = 0;                    // failures.csv's rows
    std::vector<FailureElement> worst;   // its first kWorstFailures
    std::vector<BusyLink> busiest;       // the kBusiestLinks links of most load, heaviest first
};

struct Summary {
    std::string version;
    std::string input_dir;
    std::vector<InputFile> input_files;
    int points = 0, hubs = 0, large_points = 0, built = 0, candidates = 0, demands = 0;
    int dropped_links = 0, dropped_demands = 0;  // rows left out (links: both kinds)
    int components = 0;  // of the built links, counting points on no built link
    int tree = 0, loops = 0, routes = 0;
    int routed_links = 0;  // links the routes use, each counted once whatever its orientations
    // Exact sums (CostSum) and their nearest doubles.
    CostSum existing_sum, tree_sum, loops_sum, routed_sum;
    double built_cost = 0, tree_cost = 0, loops_cost = 0, routed_cost = 0;
    Parts parts;
    std::vector<Subnetwork> subnetworks;  // the looped ones of more than kSubnetworkListed points
    Coverage coverage;
    DemandCount routed;
    LoopingTable table{};
    LoopingOptions options;  // the table read back as named options
    std::string crs = "EPSG:4326";  // design.gpkg's coordinate system, as --crs chose it
    StageTimes ms;
    std::optional<StageLengthsKm> lengths_km;  // with coordinates only
    std::vector<CurvePoint> coverage_curve;  // on-loop shares as the loop links were added
    planning::LoopingReport looping;
    std::optional<steiner::SteinerReport> tree_method;  // with roads: the trench tree's method, cost and bound
    CommandOptions command;
    std::optional<TrenchSummary> trenches;  // along the roads only
    FailureSummary failures;
};

// The cost to build: the tree's and loops' rows, or along the roads each trench once and the stubs.
CostSum to_build_sum(const Summary& s);

}  // namespace netplan
