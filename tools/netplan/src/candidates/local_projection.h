// local_projection.h -- the points on a plane that keeps distances from their centre: an azimuthal
// equidistant projection on WGS 84 (GeographicLib), centred on the points' mean direction.
#pragma once

#include <vector>

namespace netplan {

struct PlanePoints {
    std::vector<double> x, y;  // metres east and north of the centre, one per point
};

PlanePoints project_locally(const std::vector<double>& lon, const std::vector<double>& lat);

}  // namespace netplan
