#include "measures/network_failures.h"

#include "base/link_lengths.h"
#include "failures/link_loads.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

namespace netplan {

failures::NetworkView NetworkFailures::view(const Points& points) const {
    const failures::NetworkColumns& c = columns;
    return {points.id, points.sup, points.taille, c.link_a, c.link_b, c.origin, c.destination,
            c.volume, c.route_start, c.route_links, c.group_start, c.group_links, counted};
}

namespace {

// Each trench's tree and loop links, then each built link alone.
void trench_groups(NetworkFailures& f, const DugTrenches& t, const RoadGraph& g) {
    failures::NetworkColumns& c = f.columns;
    c.group_start.assign(1, 0);
    for (size_t k = 0; k < t.rows_in.size(); ++k) {
        for (int r : t.rows_in[k]) c.group_links.push_back(f.tree_start + r);
        c.group_start.push_back(static_cast<std::int64_t>(c.group_links.size()));
        const uint32_t e = t.dug.piece[k];
        f.group_names.push_back({-1, std::to_string(e), g.classes[g.cls[e]], format_length_m(g.metres[e])});
    }
    for (int e = 0; e < f.tree_start; ++e) {
        c.group_links.push_back(e);
        c.group_start.push_back(static_cast<std::int64_t>(c.group_links.size()));
        f.group_names.push_back({e, "", "", ""});
    }
}

}  // namespace

NetworkFailures network_failures(const Input& in, const Design& d, const PathRows& paths,
                                 const DugTrenches* trenches, const RoadGraph* roads, int counted) {
    NetworkFailures f;
    f.counted = counted < 0 || counted >= in.points.size() ? -1 : counted;
    const failures::LinkKind kinds[] = {{"built", &in.built}, {"tree", &d.tree}, {"loop", &d.loops}};
    f.columns = failures::network_columns(in.points, kinds, in.demands);
    f.tree_start = in.built.size();
    f.loops_start = f.tree_start + d.tree.size();
    f.columns.points = nullptr;
    f.columns.volume = in.demands.volume;

    // Each route row is the first network link of its ends and cost (a parallel twin carries none):
    // the links by their lower end's position, in link order, searched among that end's links.
    const failures::NetworkColumns& c0 = f.columns;
    const int links = static_cast<int>(c0.link_a.size());
    const Links* all[] = {&in.built, &d.tree, &d.loops};
    std::vector<double> link_cost;
    link_cost.reserve(static_cast<size_t>(links));
    for (const Links* l : all) link_cost.insert(link_cost.end(), l->cost.begin(), l->cost.end());
    const size_t n = static_cast<size_t>(in.points.size());
    std::vector<int> start(n + 1, 0), by_end(static_cast<size_t>(links));
    for (int e = 0; e < links; ++e) ++start[static_cast<size_t>(std::min(c0.link_a[e], c0.link_b[e])) + 1];
    for (size_t v = 0; v < n; ++v) start[v + 1] += start[v];
    {
        std::vector<int> next(start.begin(), start.end() - 1);
        for (int e = 0; e < links; ++e) by_end[static_cast<size_t>(next[static_cast<size_t>(std::min(c0.link_a[e], c0.link_b[e]))]++)] = e;
    }
    const PointPositions at(in.points.id);
    const Routes& r = d.routes;
    std::vector<int> link_of_row(r.size(), -1);
    for (int i = 0; i < r.size(); ++i) {
        const int p = at.find(r.point[i]), q = at.find(r.predecessor[i]);
        if (p < 0 || q < 0) continue;
        const int lo = std::min(p, q), hi = std::max(p, q);
        const auto bits = std::bit_cast<std::uint64_t>(r.cost[i]);
        for (int k = start[static_cast<size_t>(lo)]; k < start[static_cast<size_t>(lo) + 1]; ++k) {
            const int e = by_end[static_cast<size_t>(k)];
            if (std::max(c0.link_a[e], c0.link_b[e]) == hi && std::bit_cast<std::uint64_t>(link_cost[e]) == bits) {
                link_of_row[i] = e;
                break;
            }
        }
    }
    f.columns.route_start.reserve(paths.start.size());
    f.columns.route_links.reserve(paths.rows.size());
    f.columns.route_start.push_back(0);
    for (size_t k = 0; k + 1 < paths.start.size(); ++k) {
        for (std::int64_t j = paths.start[k]; j < paths.start[k + 1]; ++j)
            if (const int e = link_of_row[paths.rows[j]]; e >= 0) f.columns.route_links.push_back(e);
        f.columns.route_start.push_back(static_cast<std::int64_t>(f.columns.route_links.size()));
    }

    if (trenches) {
        if (!roads) throw std::logic_error("network_failures: trenches without their road graph");
        trench_groups(f, *trenches, *roads);
    }
    const failures::NetworkView v = f.view(in.points);
    f.analysis = failures::analyse_failures(v);
    f.load = failures::link_loads(v);
    f.route_load.assign(r.size(), 0.0);
    for (int i = 0; i < r.size(); ++i)
        if (link_of_row[i] >= 0) f.route_load[i] = f.load[link_of_row[i]];
    f.rows = failures::failure_rows(f.analysis);
    // failures.csv reads the points and the links alone: the demands and their routes are done with.
    failures::NetworkColumns& c = f.columns;
    for (std::vector<int>* v : {&c.origin, &c.destination, &c.route_links}) std::vector<int>().swap(*v);
    std::vector<std::int64_t>().swap(c.route_start);
    std::vector<double>().swap(c.volume);
    return f;
}

}  // namespace netplan
