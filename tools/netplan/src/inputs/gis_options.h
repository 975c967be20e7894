// gis_options.h -- how GIS inputs are read and candidate links made: snapping, the feature limit,
// candidates from the points' coordinates. Every face fills it (netplan from its flags, Python from
// keywords).
#pragma once

#include "candidates/candidate_options.h"

namespace netplan {

// Ten million features a layer: a national design (a million points and their links) with room to
// spare, and far below what a small file could make GDAL produce (a GeoPackage view of a cross join).
inline constexpr long long kDefaultMaxFeatures = 10'000'000;

struct GisOptions {
    double snap_m = 50.0;         // a link line's end snaps to a point within this many metres
    long long max_features = kDefaultMaxFeatures;  // the most features one GIS layer may hold
    bool make_candidates = false; // design: the candidates come from the points' coordinates
    CandidateOptions candidates;
};

}  // namespace netplan
