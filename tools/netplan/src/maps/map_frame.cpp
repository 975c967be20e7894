#include "maps/map_frame.h"

#include "measures/layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace netplan {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKmPerDegree = 6371.0088 * kPi / 180.0;  // on the mean Earth sphere

}  // namespace

MapFrame fit_frame(const Points& p, const PlaneLayout& plane, double width, double margin, double max_aspect,
                   const std::vector<std::pair<double, double>>& also) {
    MapFrame f;
    const int n = p.size();
    f.width = width;
    f.geographic = p.has_coordinates && n > 0;
    std::vector<double> px(n), py(n);  // y grows downwards
    if (f.geographic) {
        auto [lat0, lat1] = std::minmax_element(p.lat.begin(), p.lat.end());
        double south = *lat0, north = *lat1;
        for (const auto& [lon, lat] : also) south = std::min(south, lat), north = std::max(north, lat);
        f.centre_lat = (south + north) / 2;
        const double k = std::cos(f.centre_lat * kPi / 180.0);
        f.lon_k = k;
        for (int i = 0; i < n; ++i) px[i] = p.lon[i] * k, py[i] = -p.lat[i];
    } else if (n > 0) {
        if (plane.x.size() != static_cast<size_t>(n) || plane.y.size() != static_cast<size_t>(n))
            throw std::logic_error("fit_frame: a plane layout of another network");
        px = plane.x;
        py = plane.y;
    }
    f.x.resize(n);
    f.y.resize(n);
    const double inner = width - 2 * margin;
    if (n == 0) {
        f.height = inner * 0.5 + 2 * margin;
        return f;
    }
    // The box of the points and of the other places.
    if (f.geographic)
        for (const auto& [lon, lat] : also) px.push_back(lon * f.lon_k), py.push_back(-lat);
    const auto [x0, x1] = std::minmax_element(px.begin(), px.end());
    const auto [y0, y1] = std::minmax_element(py.begin(), py.end());
    const double w = std::max(*x1 - *x0, 1e-9), h = std::max(*y1 - *y0, 1e-9);
    const double scale = std::min(inner / w, max_aspect * inner / h);
    // A single point or points on one line: centre them in a frame at least half as high as wide.
    const double inner_h = std::max(h * scale, inner * 0.5);
    f.height = inner_h + 2 * margin;
    const double xoff = margin + (inner - w * scale) / 2, yoff = margin + (inner_h - h * scale) / 2;
    f.x_min = *x0, f.y_min = *y0, f.x_off = xoff, f.y_off = yoff, f.scale = scale;
    for (int i = 0; i < n; ++i) {
        f.x[i] = xoff + (px[i] - *x0) * scale;
        f.y[i] = yoff + (py[i] - *y0) * scale;
    }
    // No scale for points that all lie in one place (there is no length to show).
    if (f.geographic && (*x1 - *x0 > 0 || *y1 - *y0 > 0)) f.km_per_px = kKmPerDegree / scale;
    return f;
}

}  // namespace netplan
