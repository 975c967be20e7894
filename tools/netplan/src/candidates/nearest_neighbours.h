// nearest_neighbours.h -- each point's K nearest other points (nanoflann's k-d tree).
#pragma once

#include <cstdint>
#include <vector>

namespace netplan {

// Points are compared by the straight line between them through the WGS 84 ellipsoid (Earth-centred
// coordinates), anywhere on the Earth; it ranks neighbours as the geodesic does except between
// distances that differ by less than about one part in a million (for neighbours within a few
// hundred kilometres). Each pair (i, j), i < j, is given once per point that
// has the other among its K nearest (so possibly twice), in no particular order. Fewer than K when
// fewer other points exist. threads as parallel_for takes them; the result is the same for any.
std::vector<std::pair<uint32_t, uint32_t>> nearest_pairs(const std::vector<double>& lon,
                                                         const std::vector<double>& lat, int k,
                                                         unsigned threads = 0);

}  // namespace netplan
