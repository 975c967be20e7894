// geodesic.h -- distances on the WGS 84 ellipsoid (GeographicLib's geodesics, accurate to
// nanometres), the one measure of length in netplan.
#pragma once

namespace netplan {

// The length in metres of the shortest path on the WGS 84 ellipsoid between two points given in
// degrees (longitude, latitude). Symmetric; 0 for the same point.
double geodesic_m(double lon1, double lat1, double lon2, double lat2);

}  // namespace netplan
