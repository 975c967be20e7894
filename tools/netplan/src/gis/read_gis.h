// read_gis.h -- the design inputs from GIS layers (GDAL/OGR), checked as the CSV inputs are.
#pragma once

#include "inputs/network.h"

#include <string>

namespace netplan {

// A points layer (id, sup, taille, optional name; point geometries, or lon/lat attributes in a
// layer without geometry), an optional links layer (cost, built, and the ends as id1/id2 attributes
// or, without them, line geometries whose first and last vertices are snapped to the nearest point
// within snap_m metres, the vertices between kept in Input::built_lines and candidate_lines; a
// line may come in parts cut at ±180°) and an optional demands layer (origin, destination).
// Coordinates in any system the layer declares are reprojected to WGS 84 longitude/latitude; a
// layer that declares none is taken as WGS 84; the points layer's system is kept in Input::crs_wkt. Throws InputError with the file, layer and feature id at the first
// fault. Links and demands naming an unknown point are counted in Input::dropped_*, with their
// feature ids in first_lines. A points layer without an id attribute takes its feature ids as the
// ids when they have a column of their own (a GeoPackage's). Each attribute is read as its feature
// stores it and refused when it is not what the CSV reader allows; a layer of more than
// max_features features is refused as it is read. Attributes netplan does not read are ignored,
// each layer's in one line of Input::warnings. Input::files holds the digest of every file read.
Input read_gis_input(const std::string& input, double snap_m, long long max_features);

}  // namespace netplan
