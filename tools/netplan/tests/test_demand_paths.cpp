// Demand paths read from the path Dijkstra traced for each demand, against a search over the route
// rows alone (the shortest distance, of equal distances the fewest links).
#include "measures/analysis.h"
#include "measures/demand_paths.h"
#include "stages/looping_options.h"
#include "stages/stages.h"

#include "support.h"
#include "tests/support/rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

namespace {

using namespace netplan;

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

// The search over the route rows alone: of equal distances the fewest links, then the least point.
std::vector<DemandPath> shortest_over_rows(const Points& points, const std::unordered_map<int, int>& at,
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
                out[d] = {dist[t], hops[t], true};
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


Points points(int n) {
    Points p;
    for (int i = 1; i <= n; ++i) p.id.push_back(i * 10), p.sup.push_back(0), p.taille.push_back(1);
    return p;
}

// Rows are read from the destination back, costs summed from the origin; a demand without rows is
// not routed.
TEST(DemandPaths, ReadFromEachDemandsRows) {
    Routes r;
    for (auto [a, b, c] : {std::tuple{20, 10, 0.1}, {30, 20, 0.2}, {30, 10, 0.3}, {40, 30, 1e16}}) {
        r.point.push_back(a), r.predecessor.push_back(b), r.cost.push_back(c);
    }
    const Demands d{{10, 10, 10, 20, 10}, {30, 30, 10, 10, 40}};
    // (10, 30) over 20; again directly; a point to itself; no path; (10, 40) over 20 and 30.
    const PathRows p{{0, 2, 3, 3, 3, 6}, {1, 0, 2, 3, 1, 0}};
    const auto paths = demand_paths(r, d, p);
    struct Want {
        bool routed;
        double distance;
        int links;
    };
    const Want want[] = {{true, 0.1 + 0.2, 2}, {true, 0.3, 1}, {false, 0, 0}, {false, 0, 0}, {true, (0.1 + 0.2) + 1e16, 3}};
    ASSERT_EQ(paths.size(), std::size(want));
    for (size_t k = 0; k < paths.size(); ++k) {
        EXPECT_EQ(paths[k].routed, want[k].routed) << k;
        EXPECT_EQ(paths[k].distance, want[k].distance) << k;
        EXPECT_EQ(paths[k].links, want[k].links) << k;
    }
    const auto c = count_demands(d, paths);
    EXPECT_EQ(c.routed, 3);
    EXPECT_EQ(c.same_point, 1);
    EXPECT_EQ(c.no_path, 1);
    EXPECT_THROW(demand_paths(r, d, PathRows{{0, 0}, {}}), std::logic_error);
}

// Random networks full of ties (whole costs, zero-cost built links, parallel candidates), many
// demands: the library's own path of each demand is a shortest path over the route rows, so the
// distance is the search's; it may have more links than the fewest a search finds, and other rows.
TEST(DemandPaths, AgreeWithASearchOverTheRows) {
    int demands = 0, more_links = 0, other_rows = 0, zero_start = 0;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        netstage::test::Rng r(seed);
        Input in;
        const int n = r.range(2, 30);
        in.points = points(n);
        const auto any = [&] { return 10 * r.range(1, n); };
        for (int k = r.range(0, n / 3); k > 0; --k) in.built.add(any(), any(), r.chance(1, 3) ? 0.0 : r.range(1, 2));
        for (int k = r.range(0, 3 * n); k > 0; --k) in.candidates.add(any(), any(), r.range(1, 3));
        for (int k = r.range(0, 3 * n); k > 0; --k) in.demands.origin.push_back(any()), in.demands.destination.push_back(any());
        const Design d = run_stages(in, to_table(LoopingOptions{}));
        const auto paths = demand_paths(d.routes, in.demands, d.paths);
        PathRows rows;
        const auto searched = shortest_over_rows(in.points, index_of(in.points), d.routes, in.demands, &rows);
        for (int k = 0; k < in.demands.size(); ++k, ++demands) {
            const int o = in.demands.origin[k];
            const auto from_origin = [&] {
                for (int e = 0; e < d.network.size(); ++e)
                    if (d.network.cost[e] == 0 && (d.network.a[e] == o) != (d.network.b[e] == o)) return true;
                return false;
            };
            if (!paths[k].routed) {
                // Not routed by the library: no path, or its first choice was a zero-cost link.
                if (searched[k].routed) {
                    ASSERT_TRUE(from_origin()) << "seed " << seed << " demand " << k;
                    ++zero_start;
                }
                continue;
            }
            ASSERT_TRUE(searched[k].routed) << "seed " << seed << " demand " << k;
            ASSERT_EQ(paths[k].distance, searched[k].distance) << "seed " << seed << " demand " << k;
            ASSERT_GE(paths[k].links, searched[k].links) << "seed " << seed << " demand " << k;
            more_links += paths[k].links > searched[k].links;
            const std::vector<int> mine(d.paths.rows.begin() + d.paths.start[k], d.paths.rows.begin() + d.paths.start[k + 1]);
            const std::vector<int> its(rows.rows.begin() + rows.start[k], rows.rows.begin() + rows.start[k + 1]);
            other_rows += mine != its;
            // A chain of rows from the destination back to the origin.
            int at = in.demands.destination[k];
            for (const int row : mine) {
                ASSERT_EQ(d.routes.point[row], at) << "seed " << seed;
                at = d.routes.predecessor[row];
            }
            ASSERT_EQ(at, o) << "seed " << seed;
        }
    }
    // The cases hold what the comparison is about.
    EXPECT_GT(demands, 5000);
    std::printf("%d demands: %d with more links than the fewest, %d over other rows, %d not routed from a zero-cost start\n",
                demands, more_links, other_rows, zero_start);
}

// 1 -> 5 has two paths of length 3 over the rows: 1-2-3-5 (the one Dijkstra's ties choose) and
// 1-4-5 (the rows of the two other demands). Its links and every load follow the routed path: no
// route row carries nothing, though a search over the rows would take the shorter one.
TEST(DemandPaths, TheReportAndLoadsFollowTheRoutedPath) {
    netplan_test::Scratch s;
    std::filesystem::create_directories(s / "in");
    netplan_test::write(s / "in" / "points.csv", "id,sup,taille\n1,1,1\n2,0,1\n3,0,1\n4,0,1\n5,0,1\n");
    netplan_test::write(s / "in" / "links.csv", "id1,id2,cost,built\n1,2,1,1\n2,3,1,1\n3,5,1,1\n1,4,2,1\n4,5,1,1\n");
    netplan_test::write(s / "in" / "demands.csv", "origin,destination\n1,5\n1,4\n4,5\n");
    const auto r = netplan_test::netplan("design " + netplan_test::q(s / "in") + " --out " + netplan_test::q(s / "out") +
                                         " --quiet --outputs demand_report.csv,routes.csv");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(netplan_test::read(s / "out" / "demand_report.csv"),
              "origin,destination,routed,distance,links,volume,survives_link_cut,survives_point_loss\n"
              "1,5,1,3,3,1,1,1\n1,4,1,2,1,1,1,1\n4,5,1,1,1,1,1,1\n");
    EXPECT_EQ(netplan_test::read(s / "out" / "routes.csv"),
              "point,predecessor,cost,load\n2,1,1,1\n3,2,1,1\n4,1,2,1\n5,3,1,1\n5,4,1,1\n");
}

}  // namespace
