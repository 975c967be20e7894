// link_lengths.h -- the geodesic length of the links of a design, where the points have coordinates.
#pragma once

#include "inputs/network.h"
#include "stages/stages.h"

#include <optional>
#include <vector>

namespace netplan {

// The length in metres of each link a[i]-b[i], in order; empty when the points have no coordinates.
// Every end must be a point of `points` (the input reader guarantees it for every stage's rows).
std::vector<double> lengths_m(const Points& points, const std::vector<int>& a, const std::vector<int>& b);

// A length in metres as written in the outputs: rounded to the millimetre, shortest text.
std::string format_length_m(double m);

// The total length of each stage in kilometres; routes count each link they use once, as the
// routed cost does.
struct StageLengthsKm {
    double built = 0, tree = 0, loops = 0, routes = 0;
};
std::optional<StageLengthsKm> stage_lengths_km(const Input& in, const Design& d);

}  // namespace netplan
