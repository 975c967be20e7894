// node_crossings.h -- road lines that cross become noded there: a vertex is put into each line
// at the place where they meet (CGAL's box intersection finds the pairs of segments to test).
#pragma once

#include "roads/road_lines.h"

namespace netplan {

// Every point where two segments of the lines meet (on a local plane), other than a vertex both
// already have there, becomes a vertex of both lines at exactly the same place, so that the road
// graph joins them. A meeting at a line's vertex keeps that vertex's place; else it is where the
// first line's segment meets the other (within a centimetre of a vertex: at it). Throws InputError when more than max_crossings are
// found, before keeping them.
void node_crossings(RoadLines& lines, long long max_crossings);

}  // namespace netplan
