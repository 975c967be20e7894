#include "app/gis_options.h"

#include <CLI/CLI.hpp>

#include <string>

namespace netplan {

void add_gis_options(CLI::App& cmd, GisOptions& o, bool with_candidates) {
    cmd.add_option("--snap-m", o.snap_m, "a link line's end snaps to the nearest point within this many metres")
        ->check(CLI::NonNegativeNumber)
        ->default_str("50");
    cmd.add_option("--max-features", o.max_features, "a GIS layer of more features than this is refused as it is read")
        ->check(CLI::PositiveNumber)
        ->default_str(std::to_string(kDefaultMaxFeatures));
    if (!with_candidates) return;
    CandidateOptions& c = o.candidates;
    cmd.add_option("--neighbours", c.neighbours, "each point's K nearest points are candidates, besides the "
                                                 "Delaunay triangulation's edges")
        ->check(CLI::Range(0, 64))
        ->default_str("6");
    cmd.add_option("--max-km", c.max_km, "no candidate longer than this (default: no limit)")
        ->check(CLI::PositiveNumber);
    cmd.add_option("--cost-fixed", c.cost_fixed, "cost of a candidate = FIXED + PER_KM x its length in km")
        ->check(CLI::NonNegativeNumber)
        ->default_str("0");
    cmd.add_option("--cost-per-km", c.cost_per_km, "see --cost-fixed")
        ->check(CLI::NonNegativeNumber)
        ->default_str("1");
}

}  // namespace netplan
