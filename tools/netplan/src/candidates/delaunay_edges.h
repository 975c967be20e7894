// delaunay_edges.h -- the edges of the Delaunay triangulation of points on a plane (CGAL).
#pragma once

#include "candidates/local_projection.h"

#include <cstdint>
#include <vector>

namespace netplan {

// Each edge once as (i, j) positions with i < j, in no particular order. Points at the same place
// form one vertex: each is joined to the first of them instead (a zero-length edge), so that every
// point is on some edge whenever two or more points are given. Collinear points give their chain.
// threads sort the points beforehand (0: every available core); the edges are the same for any.
std::vector<std::pair<uint32_t, uint32_t>> delaunay_edges(const PlanePoints& p, unsigned threads = 0);

}  // namespace netplan
