// write_gpkg.h -- design.gpkg: the design as a GeoPackage (GDAL), styled for QGIS.
#pragma once

#include "inputs/network.h"
#include "stages/stages.h"

#include <filesystem>
#include <vector>

namespace netplan {

// Layers, in WGS 84 longitude/latitude, with the attributes of the CSV outputs:
//   points            Point       id, sup, taille, hub, on_loop, name
//   built, tree, loops LineString id1, id2, cost, length_m
//   routes            LineString  point, predecessor, cost, length_m (drawn from the predecessor)
//   unrouted_demands  LineString  origin, destination, reason ("same_point" or "no_path")
// and the table layer_styles, QGIS's store of default styles, holding each layer's style as QML and
// SLD. Without coordinates the geometries are null and length_m is absent. Throws
// std::runtime_error naming the file when GDAL cannot write it.
void write_gpkg(const std::filesystem::path& file, const Input& in, const Design& d,
                const std::vector<bool>& on_loop);

}  // namespace netplan
