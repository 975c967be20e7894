// gis_options.h -- the command-line options of GIS inputs and of candidate links, shared by
// `netplan design` and `netplan candidates`.
#pragma once

#include "inputs/gis_options.h"

namespace CLI {
class App;
}

namespace netplan {

// --snap-m, --max-features, and with_candidates: --neighbours, --max-km, --cost-fixed, --cost-per-km.
void add_gis_options(CLI::App& cmd, GisOptions& o, bool with_candidates);

}  // namespace netplan
