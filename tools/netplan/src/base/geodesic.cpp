#include "base/geodesic.h"

#include <GeographicLib/Geodesic.hpp>

namespace netplan {

double geodesic_m(double lon1, double lat1, double lon2, double lat2) {
    double s12 = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, s12);  // distance only
    return s12;
}

}  // namespace netplan
