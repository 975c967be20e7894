// road_lines.h -- the lines of a street map that are roads to dig along, read with GDAL/OGR: any
// line layer (GeoPackage, Shapefile, GeoJSON, ...) or an OpenStreetMap file (.osm, .osm.pbf) through
// GDAL's OSM driver, whose "lines" layer holds the ways, each with its highway tag.
#pragma once

#include "inputs/road_options.h"
#include "roads/trench_costs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace netplan {

struct RoadLines {
    std::string file, layer;                // for messages
    std::vector<size_t> start{0};           // line k's vertices are start[k] .. start[k + 1] - 1
    std::vector<double> lon, lat;           // WGS 84 degrees
    std::vector<uint32_t> cls;              // line k's class, a position in classes
    std::vector<long long> fid;             // line k's feature id (a multi-line gives one per part)
    std::vector<std::string> classes;       // the classes dug, in order of first appearance
    std::vector<double> cost_per_m;         // of each class
    std::vector<std::pair<std::string, long long>> left_out;  // features of classes not dug, by class
    size_t size() const { return cls.size(); }
    std::string place(size_t k) const;      // "FILE: layer 'L', feature N"
};

// The lines of o.file whose class (attribute o.class_field; OSM ways without a highway tag are no
// roads) is among o.classes, or when that is empty has a trench cost. A layer of more than
// max_features features is refused as it is read. Throws InputError naming the file, layer and
// feature: no such layer, several line layers and no o.layer, no class attribute and no cost for
// "*", a class asked for that has no cost, a geometry that is no line, a coordinate out of range.
RoadLines read_road_lines(const RoadOptions& o, const TrenchCosts& costs, long long max_features);

}  // namespace netplan
