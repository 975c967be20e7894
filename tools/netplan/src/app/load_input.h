// load_input.h -- the design input from any source: today's CSV folder, or GIS files; with
// candidates made from the points when asked.
#pragma once

#include "app/gis_options.h"
#include "inputs/network.h"

#include <string>

namespace netplan {

struct LoadedInput {
    Input input;
    std::string links_place, demands_place;  // for the warnings about rows left out
    const char* unit = "line";               // what Dropped::first_lines counts: "line" or "feature"
};

// A folder of points.csv, links.csv and demands.csv goes to the CSV reader (line and column in its
// messages); anything else to the GIS reader. With o.make_candidates, the input must hold points
// with coordinates and no candidate links; its built links stay, and the candidates are made from
// the points. Throws InputError.
LoadedInput load_input(const std::string& input, const GisOptions& o);

// The message when memory runs out (std::bad_alloc), in place of the bare exception's name.
inline constexpr const char* kOutOfMemory =
    "out of memory: this input needs more memory than the system gives netplan (allowed: an input "
    "that fits; a GIS layer is read only up to --max-features features, so a lower one refuses a "
    "huge layer early)";

}  // namespace netplan
