#include "app/gis_options.h"

#include "app/number_checks.h"

#include <CLI/CLI.hpp>

#include <string>

namespace netplan {

// Candidate costs stay finite, and so do their sums, whatever the number of candidates: no link is
// longer than half the Earth's circumference, some 20,000 km.
constexpr double kMaxCost = 1e12;
constexpr const char* kCostWords = "a number from 0 to 1,000,000,000,000";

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
}

}  // namespace netplan
