// link_lengths.h -- the geodesic lengths of a design's stages, where the points have coordinates
// (each link measured along its line, see link_lines.h).
#pragma once

#include "inputs/network.h"
#include "stages/stages.h"

#include <optional>
#include <string>

namespace netplan {

// A length in metres as written in the outputs: rounded to the millimetre, shortest text.
std::string format_length_m(double m);

// The total length of each stage in kilometres; routes count each link they use once, as the
// routed cost does.
struct StageLengthsKm {
    double built = 0, tree = 0, loops = 0, routes = 0;
};
std::optional<StageLengthsKm> stage_lengths_km(const Input& in, const Design& d);

}  // namespace netplan
