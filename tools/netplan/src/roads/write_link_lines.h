// write_link_lines.h -- the links with their lines as a GeoJSON links layer: what `netplan
// candidates --out FILE.geojson` writes, so that candidates along the roads keep their streets.
#pragma once

#include "inputs/network.h"

#include <cstdio>

namespace netplan {

// A FeatureCollection of LineStrings in WGS 84, the built links first (built 1), then the
// candidates (built 0), each with its cost in the shortest text that reads back as the same double.
// Each line runs from its first end's point to its second's through its input line's vertices, so
// that `netplan design` reads it back (as the links file beside the points, its ends snapped) with
// the same costs and lines. The points need coordinates. False (errno set) when the stream fails.
bool put_link_lines_geojson(std::FILE* f, const Input& in);

}  // namespace netplan
