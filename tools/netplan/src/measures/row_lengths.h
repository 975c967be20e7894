// row_lengths.h -- the geodesic length of every row of a design, along its line (see
// link_lines.h), and the total of each stage; only where the points have coordinates.
#pragma once

#include "inputs/network.h"
#include "measures/routed_links.h"
#include "stages/stages.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace netplan {

// Metres, one per row in the stage's order; every list is empty without coordinates.
struct RowLengths {
    std::vector<double> built, tree, loops, routes;
};
// `at`: point id -> input position.
RowLengths row_lengths(const Input& in, const std::unordered_map<int, int>& at, const Design& d);

// The total length of each stage in kilometres; routes count each link they use once, as the
// routed cost does.
struct StageLengthsKm {
    double built = 0, tree = 0, loops = 0, routes = 0;
};
std::optional<StageLengthsKm> stage_lengths_km(const Input& in, const RowLengths& m, const RoutedLinks& routed);

}  // namespace netplan
