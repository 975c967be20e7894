#include "geodesy/link_lengths.h"

#include "geodesy/geodesic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <unordered_map>

namespace netplan {

std::vector<double> lengths_m(const Points& p, const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<double> out;
    if (!p.has_coordinates) return out;
    std::unordered_map<int, int> at;
    for (int i = 0; i < p.size(); ++i) at.emplace(p.id[i], i);
    out.reserve(a.size());
    for (size_t k = 0; k < a.size(); ++k) {
        const int i = at.at(a[k]), j = at.at(b[k]);
        out.push_back(geodesic_m(p.lon[i], p.lat[i], p.lon[j], p.lat[j]));
    }
    return out;
}

std::string format_length_m(double m) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::round(m * 1000.0) / 1000.0);
    return std::string(buf, end);
}

namespace {

// Summed in long double so that the total does not depend on more than the last digit.
double total_km(const std::vector<double>& m) {
    long double s = 0;
    for (double v : m) s += v;
    return static_cast<double>(s / 1000.0L);
}

}  // namespace

std::optional<StageLengthsKm> stage_lengths_km(const Input& in, const Design& d) {
    if (!in.points.has_coordinates) return std::nullopt;
    StageLengthsKm k;
    k.built = total_km(lengths_m(in.points, in.built.a, in.built.b));
    k.tree = total_km(lengths_m(in.points, d.tree.a, d.tree.b));
    k.loops = total_km(lengths_m(in.points, d.loops.a, d.loops.b));
    std::set<std::pair<int, int>> used;
    std::vector<int> a, b;
    for (int r = 0; r < d.routes.size(); ++r) {
        const int p = d.routes.point[r], q = d.routes.predecessor[r];
        if (used.insert({std::min(p, q), std::max(p, q)}).second) {
            a.push_back(p);
            b.push_back(q);
        }
    }
    k.routes = total_km(lengths_m(in.points, a, b));
    return k;
}

}  // namespace netplan
