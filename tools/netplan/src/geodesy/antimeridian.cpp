#include "geodesy/antimeridian.h"

#include <cmath>

namespace netplan {

namespace {

bool crossing(double lon1, double lon2) { return std::fabs(lon2 - lon1) > 180.0; }

bool has_length(const LonLatPath& p) {
    for (size_t v = 1; v < p.size(); ++v)
        if (p.lon[v] != p.lon[0] || p.lat[v] != p.lat[0]) return true;
    return false;
}

}  // namespace

bool crosses_antimeridian(const LonLatPath& p) {
    for (size_t v = 1; v < p.size(); ++v)
        if (crossing(p.lon[v - 1], p.lon[v])) return true;
    return false;
}

std::vector<LonLatPath> split_at_antimeridian(const LonLatPath& p) {
    if (!crosses_antimeridian(p)) return {p};
    std::vector<LonLatPath> parts;
    LonLatPath cur;
    auto close = [&] {
        if (has_length(cur)) parts.push_back(std::move(cur));
        cur = {};
    };
    for (size_t v = 0; v < p.size(); ++v) {
        if (v > 0 && crossing(p.lon[v - 1], p.lon[v])) {
            const double x1 = p.lon[v - 1], y1 = p.lat[v - 1], y2 = p.lat[v];
            const double edge = x1 > 0 ? 180.0 : -180.0;                   // the side left
            const double x2 = p.lon[v] + (x1 > 0 ? 360.0 : -360.0);       // unwrapped beyond it
            const double t = x2 != x1 ? (edge - x1) / (x2 - x1) : 0.0;  // 180 to -180: one place
            const double y = y1 + t * (y2 - y1);
            cur.add(edge, y);
            close();
            cur.add(-edge, y);
        }
        cur.add(p.lon[v], p.lat[v]);
    }
    close();
    if (parts.empty()) return {p};  // no length on either side: ±180° meet at that place
    return parts;
}

}  // namespace netplan
