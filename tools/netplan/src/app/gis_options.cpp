#include "app/gis_options.h"

#include "app/number_checks.h"

#include <CLI/CLI.hpp>

#include <string>

namespace netplan {

// Candidate costs stay finite, and so do their sums, whatever the number of candidates: no link is
// longer than half the Earth's circumference, some 20,000 km.
constexpr double kMaxCost = 1e12;
constexpr const char* kCostWords = "a number from 0 to 1,000,000,000,000";

namespace {

// The candidates along a street map: README.md's "Designing on streets".
void add_road_options(CLI::App& cmd, RoadOptions& r) {
    const char* group = "Candidates along roads";
    CLI::Option* roads =
        cmd.add_option("--roads", r.file, "candidates run along the roads of FILE: a line layer (GeoPackage, Shapefile, "
                                          "GeoJSON, ...) or an OpenStreetMap file (.osm, .osm.pbf; its ways with a "
                                          "highway tag); each candidate is a cheapest road path between two sites by "
                                          "trench cost, which takes the place of --cost-per-km")
            ->type_name("FILE")
            ->excludes("--cost-per-km")
            ->group(group);
    cmd.add_option("--roads-layer", r.layer, "the layer of --roads that holds the roads (default: its only line layer; "
                                             "'lines' in OpenStreetMap)")
        ->type_name("NAME")
        ->needs(roads)
        ->group(group);
    cmd.add_option("--road-classes", r.classes, "dig only along these classes, comma-separated (default: every class "
                                                "with a trench cost)")
        ->delimiter(',')
        ->type_name("LIST")
        ->needs(roads)
        ->group(group);
    cmd.add_option("--road-class-field", r.class_field, "the attribute that holds a road's class")
        ->type_name("NAME")
        ->default_str("highway")
        ->needs(roads)
        ->group(group);
    cmd.add_flag("--node-crossings", r.node_crossings, "roads that cross without a shared vertex meet there too "
                                                       "(default: only at shared vertices, so bridges stay apart)")
        ->needs(roads)
        ->group(group);
    cmd.add_option("--trench-costs", r.trench_costs, "a CSV class,cost_per_m of what a metre of trench costs along "
                                                     "each class; a class without a row is not dug, class * prices the "
                                                     "rest (default: the table in README.md, trunk 150 ... track 35; "
                                                     "no motorways, footways, paths, cycleways, steps)")
        ->type_name("FILE")
        ->needs(roads)
        ->group(group);
    cmd.add_option("--stub-cost-per-m", r.stub_cost_per_m, "each site joins its nearest road by a straight stub of "
                                                           "this cost a metre, counted once for the site (in the "
                                                           "cost to build, in no link's cost)")
        ->check(finite(0, true, 1e9, "a number from 0 to 1,000,000,000"))
        ->type_name("COST")
        ->default_str("40")
        ->needs(roads)
        ->group(group);
    cmd.add_option("--max-stub-m", r.max_stub_m, "a site farther than M metres from every road that is dug is refused")
        ->check(finite(0, true, 1e6, "a number from 0 to 1,000,000"))
        ->type_name("M")
        ->default_str("200")
        ->needs(roads)
        ->group(group);
}

}  // namespace

void add_gis_options(CLI::App& cmd, GisOptions& o, bool with_candidates) {
    cmd.add_option("--snap-m", o.snap_m, "a link line's end snaps to the nearest point within M metres (0 or more)")
        ->check(finite(0, true, kNoUpperBound, "a number of 0 or more"))
        ->type_name("M")
        ->default_str("50");
    cmd.add_option("--max-features", o.max_features, "a GIS layer of more features than this is refused as it is read")
        ->check(CLI::PositiveNumber)
        ->default_str(std::to_string(kDefaultMaxFeatures));
    if (!with_candidates) return;
    CandidateOptions& c = o.candidates;
    cmd.add_option("--neighbours", c.neighbours, "each point's K nearest points are candidates, besides the "
                                                 "Delaunay triangulation's edges (0 to 64)")
        ->check(whole(0, 64, "a whole number from 0 to 64"))
        ->type_name("K")
        ->default_str("6");
    cmd.add_option("--max-km", c.max_km, "no candidate longer than KM, more than 0 (default: no limit)")
        ->check(finite(0, false, kNoUpperBound, "a number more than 0"))
        ->type_name("KM");
    cmd.add_option("--cost-fixed", c.cost_fixed, "cost of a candidate = FIXED + PER_KM x its length in km; "
                                                 "each from 0 to 1,000,000,000,000")
        ->check(finite(0, true, kMaxCost, kCostWords))
        ->type_name("FIXED")
        ->default_str("0");
    cmd.add_option("--cost-per-km", c.cost_per_km, "see --cost-fixed")
        ->check(finite(0, true, kMaxCost, kCostWords))
        ->type_name("PER_KM")
        ->default_str("1");
    add_road_options(cmd, o.roads);
}

}  // namespace netplan
