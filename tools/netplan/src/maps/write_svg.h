// write_svg.h -- design.svg: a map of the design for a planner.
#pragma once

#include "maps/cost_unit.h"
#include "measures/measured_design.h"

#include <filesystem>
#include <vector>

namespace netplan {

// Points are drawn with an area by taille (white with a red ring when they are on no loop) or, on a
// map too crowded for one marker each (some 5 px apart on average), as a disc per cell coloured by
// the share of its points on no loop; hubs as squares (with a red ring when on no loop), and the
// links in one style per stage: built, tree, loop, with a thin green casing under the links that
// routes use. Hubs, then the largest points, are named where the name fits clear of
// every marker, link and other name. A legend beside the map explains the styles and gives the main
// figures (thousands separated, with units); a scale bar gives lengths at the map's centre (see
// fit_frame). Without coordinates the points are placed by the network's stress layout.
// Without coordinates the points go where m.plane puts them (see map_frame.h); `unit` names what
// the costs in the legend count.
void write_svg(const std::filesystem::path& file, const MeasuredDesign& m, const CostUnit& unit);

}  // namespace netplan
