// link_loads.h -- how much traffic each link of the designed network carries.
#pragma once

#include "failures/network_view.h"

#include <vector>

namespace netplan::failures {

// Per link: the sum of the volumes of the demands whose route uses it (a route naming a link twice
// counts its demand once), exact to the nearest double. All 0 without routes.
std::vector<double> link_loads(const NetworkView& net);

// The positions of the `count` busiest links carrying any load: heaviest first, then by position.
std::vector<int> busiest_links(const std::vector<double>& loads, int count);

}  // namespace netplan::failures
