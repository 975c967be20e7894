// gis_options.h -- the options of GIS inputs and of candidate links, shared by `netplan design` and
// `netplan candidates`.
#pragma once

#include "candidates/candidate_options.h"
#include "roads/road_options.h"

namespace CLI {
class App;
}

namespace netplan {

// Ten million features a layer: a national design (a million points and their links) with room to
// spare, and far below what a small file could make GDAL produce (a GeoPackage view of a cross join).
inline constexpr long long kDefaultMaxFeatures = 10'000'000;

struct GisOptions {
    double snap_m = 50.0;         // a link line's end snaps to a point within this many metres
    long long max_features = kDefaultMaxFeatures;  // the most features one GIS layer may hold
    bool make_candidates = false; // design: the candidates come from the points' coordinates
    CandidateOptions candidates;
    RoadOptions roads;            // --roads: the candidates run along a street map
};

// --snap-m, --max-features, and with_candidates: --neighbours, --max-km, --cost-fixed, --cost-per-km
// and the road options (--roads ...).
void add_gis_options(CLI::App& cmd, GisOptions& o, bool with_candidates);

}  // namespace netplan
