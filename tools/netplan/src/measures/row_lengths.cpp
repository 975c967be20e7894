#include "measures/row_lengths.h"

#include "geodesy/link_lines.h"

namespace netplan {
namespace {

// Summed in long double so that the total does not depend on more than the last digit.
double total_km(const std::vector<double>& m) {
    long double s = 0;
    for (double v : m) s += v;
    return static_cast<double>(s / 1000.0L);
}

}  // namespace

RowLengths row_lengths(const Input& in, const std::unordered_map<int, int>& at, const Design& d) {
    RowLengths m;
    if (!in.points.has_coordinates) return m;
    const LinkPaths paths(in, at);
    m.built = paths.lengths_m(LinkSource::built, in.built.a, in.built.b, in.built.cost);
    m.tree = paths.lengths_m(LinkSource::candidates, d.tree.a, d.tree.b, d.tree.cost);
    m.loops = paths.lengths_m(LinkSource::candidates, d.loops.a, d.loops.b, d.loops.cost);
    m.routes = paths.lengths_m(LinkSource::network, d.routes.point, d.routes.predecessor, d.routes.cost);
    return m;
}

std::optional<StageLengthsKm> stage_lengths_km(const Input& in, const RowLengths& m, const RoutedLinks& routed) {
    if (!in.points.has_coordinates) return std::nullopt;
    std::vector<double> used;
    used.reserve(routed.row.size());
    for (int r : routed.row) used.push_back(m.routes[r]);
    return StageLengthsKm{total_km(m.built), total_km(m.tree), total_km(m.loops), total_km(used)};
}

}  // namespace netplan
