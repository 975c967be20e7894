// write_svg.h -- design.svg: a map of the design for a planner.
#pragma once

#include "inputs/network.h"
#include "stages/stages.h"
#include "reports/summary.h"

#include <filesystem>
#include <vector>

namespace netplan {

// Points are drawn with an area proportional to taille (white with a red ring when they are on no
// loop), hubs as squares, and the links in one style per stage: built, tree, loop, and a halo under
// the links that routes use. A legend beside the map explains the styles and gives the main figures;
// a scale bar gives kilometres. Coordinates are projected equirectangularly around the points' mean
// latitude. Without coordinates the points are placed on a circle and there is no scale bar.
void write_svg(const std::filesystem::path& file, const Input& in, const Design& d,
               const std::vector<bool>& on_loop, const Summary& s);

}  // namespace netplan
