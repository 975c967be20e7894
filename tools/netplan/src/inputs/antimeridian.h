// antimeridian.h -- a line in longitude/latitude cut where it crosses ±180°, so that maps and
// GeoJSON (RFC 7946) do not draw it around the world.
#pragma once

#include "inputs/link_lines.h"

#include <vector>

namespace netplan {

// A segment whose longitudes differ by more than 180° goes the short way, across ±180°. The
// parts of `p` between such crossings, in order: each cut ends a part at one of ±180° and starts
// the next at the other, at the latitude where the segment meets that meridian on a plate carrée.
// A vertex of `p` on the cut is not repeated, and parts of no length (a cut at a line's end on
// ±180°) are left out; a line that crosses nothing is one part, itself.
std::vector<LonLatPath> split_at_antimeridian(const LonLatPath& p);

// Whether any segment of `p` crosses ±180° as above.
bool crosses_antimeridian(const LonLatPath& p);

}  // namespace netplan
