#include "candidates/local_projection.h"

#include "candidates/parallel.h"

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace netplan {

PlanePoints project_locally(const std::vector<double>& lon, const std::vector<double>& lat, unsigned threads) {
    // The centre: the mean of the points' directions from the Earth's centre, so that a set that
    // straddles the antimeridian is centred among its points, not on the far side. The directions
    // are found in parallel, summed in input order (the same sums whatever the threads).
    const double deg = M_PI / 180.0;
    double sx = 0, sy = 0, sz = 0;
    {
        std::vector<double> dir(3 * lon.size());
        parallel_for(lon.size(), threads, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                dir[3 * i] = std::cos(lat[i] * deg) * std::cos(lon[i] * deg);
                dir[3 * i + 1] = std::cos(lat[i] * deg) * std::sin(lon[i] * deg);
                dir[3 * i + 2] = std::sin(lat[i] * deg);
            }
        });
        for (size_t i = 0; i < lon.size(); ++i) {
            sx += dir[3 * i];
            sy += dir[3 * i + 1];
            sz += dir[3 * i + 2];
        }
    }
    const double lon0 = (sx == 0 && sy == 0) ? 0.0 : std::atan2(sy, sx) / deg;
    const double lat0 = std::atan2(sz, std::hypot(sx, sy)) / deg;

    PlanePoints p;
    p.x.resize(lon.size());
    p.y.resize(lon.size());
    const GeographicLib::AzimuthalEquidistant proj(GeographicLib::Geodesic::WGS84());
    parallel_for(lon.size(), threads, [&](size_t begin, size_t end) {
        double azi = 0, rk = 0;
        for (size_t i = begin; i < end; ++i) proj.Forward(lat0, lon0, lat[i], lon[i], p.x[i], p.y[i], azi, rk);
    });
    return p;
}

}  // namespace netplan
