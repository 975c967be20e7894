// road_dispatch.h -- candidates along the roads (--roads) for a loaded input, in place of the
// straight candidates.
#pragma once

#include "core/load_input.h"

namespace netplan {

// l.input's candidates and their lines from o.roads (roads/road_candidates.h); the road graph and
// paths kept in l.roads (whose links and lines move into l.input), its report in l.notes and l.warnings; the roads
// and trench-cost files join l.input.files, with their digests.
void take_road_candidates(LoadedInput& l, const GisOptions& o);

}  // namespace netplan
