// write_gpkg.h -- design.gpkg: the design as a GeoPackage (GDAL), styled for QGIS.
#pragma once

#include "measures/measured_design.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace netplan {

// Layers, in the coordinate system `crs` names, with the attributes of the CSV outputs:
//   points            Point       id, sup, taille, hub, on_loop, name
//   built, tree, loops LineString id1, id2, cost, length_m
//   routes            LineString  point, predecessor, cost, length_m (drawn from the predecessor)
//   unrouted_demands  LineString  origin, destination, reason ("same_point" or "no_path")
// and the table layer_styles, QGIS's store of default styles, holding each layer's style as QML and
// SLD. Links run through the vertices of their input lines (see link_lines.h); length_m is
// geodesic, along them, whatever `crs`. Without coordinates the geometries are null and length_m is
// absent. `crs`: "input", the points layer's declared system (WGS 84 when it declares none, or for
// CSV inputs), or "EPSG:n" (checked with crs_problem). Throws std::runtime_error naming the file
// when GDAL cannot write it or a place has no coordinates in that system.
void write_gpkg(const std::filesystem::path& file, const MeasuredDesign& m, const std::string& crs = "EPSG:4326");

// Why `choice` is no --crs value ("input", or EPSG:n with n in PROJ's EPSG registry); nullopt if it is.
std::optional<std::string> crs_problem(const std::string& choice);
// n of "EPSG:n" (any case); nullopt for any other text.
std::optional<int> crs_epsg_code(const std::string& choice);

}  // namespace netplan
