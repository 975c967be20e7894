// write_geojson.h -- network.geojson: the points and every link of the design, for GIS tools.
#pragma once

#include "measures/measured_design.h"

#include <filesystem>
#include <vector>

namespace netplan {

// A FeatureCollection (RFC 7946, lon/lat in WGS 84) with, in this order: one Point per point
// (stage "point"; id, sup, taille, hub, on_loop, and name when it has one), one line per
// built, tree and loop link (stage "built", "tree", "loop"; id1, id2, cost, and length_m, the geodesic
// length in metres along the line, with coordinates), and one line per
// route row (stage "route"; point, predecessor, cost, length_m), drawn from the predecessor to the
// point. A line runs through the vertices of its input line (see link_lines.h); one that crosses
// ±180° is a MultiLineString of its parts on either side, as RFC 7946 asks, any other a LineString.
// Without coordinates in points.csv every geometry is null, as RFC 7946 allows.
void write_geojson(const std::filesystem::path& file, const MeasuredDesign& m);

}  // namespace netplan
