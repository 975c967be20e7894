// trenches_csv.h -- trenches.csv of a design along the roads: one row per trench dug.
#pragma once

#include "measures/measured_design.h"

#include <filesystem>
#include <string>

namespace netplan {

// trench,class,length_m,cost,links,link_ids -- one row per road piece dug (m.trenches), in the
// road graph's order: its class, geodesic length, trench cost, how many designed links run along
// it and which ("id1-id2" separated by spaces, tree links first). The header alone without trenches.
std::string trenches_csv(const MeasuredDesign& m);
void write_trenches_csv(const std::filesystem::path& file, const MeasuredDesign& m);

}  // namespace netplan
