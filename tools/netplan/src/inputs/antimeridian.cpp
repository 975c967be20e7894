#include "inputs/antimeridian.h"

#include <cmath>

namespace netplan {

namespace {

bool crossing(double lon1, double lon2) { return std::fabs(lon2 - lon1) > 180.0; }

bool has_length(const LonLatPath& p) {
    for (size_t v = 1; v < p.size(); ++v)
        if (p.lon[v] != p.lon[0] || p.lat[v] != p.lat[0]) return true;
    return false;
}

bool is_last(const LonLatPath& p, double lon, double lat) {
    return p.size() > 0 && p.lon.back() == lon && p.lat.back() == lat;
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
            if (!is_last(cur, edge, y)) cur.add(edge, y);  // a vertex on the cut is not repeated
            close();
            cur.add(-edge, y);
            if (is_last(cur, p.lon[v], p.lat[v])) continue;
        }
        cur.add(p.lon[v], p.lat[v]);
    }
    close();
    if (parts.empty()) return {p};  // no length on either side: ±180° meet at that place
    return parts;
}

}  // namespace netplan
