#include "measures/demand_paths.h"

#include "measures/analysis.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

namespace netplan {
namespace {

struct Arc {
    int to;
    double cost;
    int row;  // the route row it comes from
};

// The route rows as flat adjacency lists (row order kept), each row a link usable both ways:
// the arcs of point v are arcs[first[v] .. first[v + 1]).
struct RouteGraph {
    std::vector<int> first;
    std::vector<Arc> arcs;
};

RouteGraph route_graph(const std::unordered_map<int, int>& at, int n, const Routes& r) {
    std::vector<std::pair<int, int>> ends(r.size(), {-1, -1});
    RouteGraph g;
    g.first.assign(n + 1, 0);
    for (int i = 0; i < r.size(); ++i) {
        const auto a = at.find(r.point[i]), b = at.find(r.predecessor[i]);
        if (a == at.end() || b == at.end()) continue;
        ends[i] = {a->second, b->second};
        ++g.first[a->second + 1], ++g.first[b->second + 1];
    }
    for (int v = 0; v < n; ++v) g.first[v + 1] += g.first[v];
    g.arcs.resize(g.first[n]);
    std::vector<int> next(g.first.begin(), g.first.end() - 1);
    for (int i = 0; i < r.size(); ++i) {
        const auto [a, b] = ends[i];
        if (a < 0) continue;
        g.arcs[next[a]++] = {b, r.cost[i], i};
        g.arcs[next[b]++] = {a, r.cost[i], i};
    }
    return g;
}

}  // namespace

std::vector<DemandPath> demand_paths(const Points& points, const std::unordered_map<int, int>& at,
                                     const Routes& routes, const Demands& demands, PathRows* rows) {
    const int n = points.size();
    const RouteGraph adj = route_graph(at, n, routes);
    std::vector<DemandPath> out(demands.size());

    // Demands grouped by origin.
    std::vector<int> from(demands.size()), to(demands.size()), order(demands.size());
    for (int k = 0; k < demands.size(); ++k)
        from[k] = at.at(demands.origin[k]), to[k] = at.at(demands.destination[k]);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return from[x] < from[y]; });

    constexpr double kFar = std::numeric_limits<double>::infinity();
    std::vector<double> dist(n, kFar);
    std::vector<int> hops(n, 0);
    std::vector<int> via(rows ? n : 0, -1), from_point(rows ? n : 0, -1);  // the arc that set dist
    std::vector<std::vector<int>> path(rows ? demands.size() : 0);
    std::vector<char> settled(n, 0), wanted(n, 0);
    std::vector<int> touched;
    using Label = std::tuple<double, int, int>;  // distance, links, point: least first
    std::vector<Label> heap;  // a binary heap, kept between searches
    const auto push = [&heap](const Label& l) {
        heap.push_back(l);
        std::push_heap(heap.begin(), heap.end(), std::greater<Label>());
    };
    for (size_t g = 0; g < order.size();) {
        const int origin = from[order[g]];
        size_t end = g;
        int left = 0;
        for (; end < order.size() && from[order[end]] == origin; ++end) {
            const int t = to[order[end]];
            if (t != origin && !wanted[t]) wanted[t] = 1, ++left, touched.push_back(t);
        }
        heap.clear();
        dist[origin] = 0, hops[origin] = 0;
        touched.push_back(origin);
        push({0.0, 0, origin});
        while (!heap.empty() && left > 0) {
            std::pop_heap(heap.begin(), heap.end(), std::greater<Label>());
            const auto [du, hu, u] = heap.back();
            heap.pop_back();
            if (settled[u]) continue;
            settled[u] = 1;
            if (wanted[u]) --left;
            for (int a = adj.first[u]; a < adj.first[u + 1]; ++a) {
                const Arc& e = adj.arcs[a];
                const double dv = du + e.cost;
                if (settled[e.to] || std::make_pair(dv, hu + 1) >= std::make_pair(dist[e.to], hops[e.to]))
                    continue;
                if (dist[e.to] == kFar) touched.push_back(e.to);
                dist[e.to] = dv, hops[e.to] = hu + 1;
                if (rows) via[e.to] = e.row, from_point[e.to] = u;
                push({dv, hu + 1, e.to});
            }
        }
        for (size_t k = g; k < end; ++k) {
            const int d = order[k], t = to[d];
            if (t != origin && settled[t]) {
                out[d] = {true, dist[t], hops[t]};
                if (rows) {
                    path[d].reserve(hops[t]);
                    for (int v = t; v != origin; v = from_point[v]) path[d].push_back(via[v]);
                }
            }
        }
        for (int v : touched) dist[v] = kFar, hops[v] = 0, settled[v] = 0, wanted[v] = 0;
        touched.clear();
        g = end;
    }
    if (rows) {
        rows->start.assign(1, 0);
        rows->rows.clear();
        for (auto& p : path) {
            rows->rows.insert(rows->rows.end(), p.begin(), p.end());
            rows->start.push_back(static_cast<std::int64_t>(rows->rows.size()));
            std::vector<int>().swap(p);
        }
    }
    return out;
}

DemandCount count_demands(const Demands& demands, const std::vector<DemandPath>& paths) {
    DemandCount c;
    for (int k = 0; k < demands.size(); ++k) {
        if (paths[k].routed)
            ++c.routed;
        else if (demands.origin[k] == demands.destination[k])
            ++c.same_point;
        else
            ++c.no_path;
    }
    return c;
}

}  // namespace netplan
