// local_projection.h -- the points on a plane that keeps distances from their centre: an azimuthal
// equidistant projection on WGS 84 (GeographicLib), centred on the points' mean direction.
#pragma once

#include <vector>

namespace netplan {

struct PlanePoints {
    std::vector<double> x, y;  // metres east and north of the centre, one per point
};

// threads as parallel_for takes them (0: every available core); the result is the same for any.
PlanePoints project_locally(const std::vector<double>& lon, const std::vector<double>& lat, unsigned threads = 0);

}  // namespace netplan
