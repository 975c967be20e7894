#include "geodesy/link_lengths.h"

#include "geodesy/link_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace netplan {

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
    const LinkPaths paths(in);
    StageLengthsKm k;
    k.built = total_km(paths.lengths_m(LinkSource::built, in.built.a, in.built.b, in.built.cost));
    k.tree = total_km(paths.lengths_m(LinkSource::candidates, d.tree.a, d.tree.b, d.tree.cost));
    k.loops = total_km(paths.lengths_m(LinkSource::candidates, d.loops.a, d.loops.b, d.loops.cost));
    std::set<std::pair<int, int>> used;
    std::vector<int> a, b;
    std::vector<double> cost;
    for (int r = 0; r < d.routes.size(); ++r) {
        const int p = d.routes.point[r], q = d.routes.predecessor[r];
        if (used.insert({std::min(p, q), std::max(p, q)}).second) {
            a.push_back(p);
            b.push_back(q);
            cost.push_back(d.routes.cost[r]);
        }
    }
    k.routes = total_km(paths.lengths_m(LinkSource::network, a, b, cost));
    return k;
}

}  // namespace netplan
