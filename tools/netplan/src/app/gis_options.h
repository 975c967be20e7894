// gis_options.h -- the options of GIS inputs and of candidate links, shared by `netplan design` and
// `netplan candidates`.
#pragma once

#include "candidates/candidate_options.h"

namespace CLI {
class App;
}

namespace netplan {

struct GisOptions {
    double snap_m = 50.0;         // a link line's end snaps to a point within this many metres
    bool make_candidates = false; // design: the candidates come from the points' coordinates
    CandidateOptions candidates;
};

// --snap-m, and with_candidates: --neighbours, --max-km, --cost-fixed, --cost-per-km.
void add_gis_options(CLI::App& cmd, GisOptions& o, bool with_candidates);

}  // namespace netplan
