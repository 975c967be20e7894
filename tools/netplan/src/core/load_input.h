// load_input.h -- the design input from any source: today's CSV folder, or GIS files; with
// candidates made from the points when asked.
#pragma once

#include "inputs/gis_options.h"
#include "core/input_warnings.h"
#include "inputs/host_tables.h"
#include "inputs/network.h"

#include <string>
#include <vector>

namespace netplan {

struct LoadedInput {
    Input input;
    InputPlaces places;                 // of the points, links and demands, for messages
    std::vector<std::string> warnings;  // input_warnings(), once the input is complete
};

// A folder of points.csv, links.csv and demands.csv goes to the CSV reader (line and column in its
// messages; demands.csv may be absent); anything else to the GIS reader. Without o.make_candidates
// the input must hold links (a links file or layer, even one without rows): points alone are
// refused with a hint to give --candidates. With o.make_candidates, the input must hold points
// with coordinates and no candidate links; its built links stay, and the candidates are made from
// the points. Throws InputError.
LoadedInput load_input(const std::string& input, const GisOptions& o);

// The same from a host's columns (read_host_tables); `source` names them in messages.
LoadedInput load_tables(const HostTables& t, const std::string& source, const GisOptions& o);

// The message when memory runs out (std::bad_alloc), in place of the bare exception's name.
inline constexpr const char* kOutOfMemory =
    "out of memory: this input needs more memory than the system gives netplan (allowed: an input "
    "that fits; a GIS layer is read only up to --max-features features, so a lower one refuses a "
    "huge layer early)";

}  // namespace netplan
