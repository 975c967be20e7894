// Candidates along the roads against brute force on made-up cities: every candidate runs along a
// shortest road path between its ends, each site's nearest sites by trench cost are candidates, the
// tree over the candidates is the minimum spanning tree of the complete graph of shortest trench
// costs, every vertex of a candidate's line lies on a road, stubs reach the nearest road; noding
// at crossings; the trench-cost table; and the command's refusals, each naming its place.
#include "failures/blocks.h"
#include "failures/main_loop.h"
#include "roads/loop_candidates.h"
#include "roads/make_city.h"
#include "roads/node_crossings.h"
#include "roads/road_candidates.h"
#include "roads/road_graph.h"
#include "roads/trench_costs.h"
#include "roads/trench_cuts.h"
#include "roads/trenches.h"
#include "support.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <tuple>

namespace {

using namespace netplan_test;
using netplan::CityPlan;
using netplan::Points;
using netplan::RoadGraph;
using netplan::RoadLines;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Forest {
    std::vector<int> up;
    explicit Forest(size_t n) : up(n) { std::iota(up.begin(), up.end(), 0); }
    int find(int x) { return up[x] == x ? x : up[x] = find(up[x]); }  // depth bounded by the test's sizes
    bool join(int a, int b) {
        a = find(a), b = find(b);
        if (a == b) return false;
        up[a] = b;
        return true;
    }
};

// Kruskal's total and edge count over (cost, i, j).
std::pair<double, int> mst(std::vector<std::tuple<double, int, int>> edges, size_t n) {
    std::sort(edges.begin(), edges.end());
    Forest f(n);
    double total = 0;
    int count = 0;
    for (auto [c, i, j] : edges)
        if (f.join(i, j)) total += c, ++count;
    return {total, count};
}

// Metres on a plane tangent to WGS 84 at (lon0, lat0), by its radii of curvature there: good to a
// part in 10^5 over a city.
struct Plane {
    double lon0, lat0, east, north;  // metres a degree
    Plane(double lon, double lat) : lon0(lon), lat0(lat) {
        const double a = 6378137.0, e2 = 0.00669437999014, s = std::sin(lat * M_PI / 180), w = 1 - e2 * s * s;
        east = a / std::sqrt(w) * std::cos(lat * M_PI / 180) * M_PI / 180;
        north = a * (1 - e2) / (w * std::sqrt(w)) * M_PI / 180;
    }
    double x(double lon) const { return (lon - lon0) * east; }
    double y(double lat) const { return (lat - lat0) * north; }
};

double to_segment_m(const Plane& pl, double lon, double lat, double lon1, double lat1, double lon2, double lat2) {
    const double px = pl.x(lon), py = pl.y(lat), ax = pl.x(lon1), ay = pl.y(lat1), dx = pl.x(lon2) - ax, dy = pl.y(lat2) - ay;
    const double l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * dx - px, ay + t * dy - py);
}

double to_roads_m(const Plane& pl, const RoadGraph& g, double lon, double lat) {
    double best = kInf;
    for (size_t e = 0; e < g.pieces(); ++e)
        best = std::min(best, to_segment_m(pl, lon, lat, g.lon[g.from[e]], g.lat[g.from[e]], g.lon[g.to[e]], g.lat[g.to[e]]));
    return best;
}

// Shortest trench costs between all road vertices (Floyd-Warshall), row by row; without the
// pieces left_out marks.
std::vector<double> all_pairs(const RoadGraph& g, const std::vector<bool>* left_out = nullptr) {
    const size_t V = g.vertices();
    std::vector<double> D(V * V, kInf);
    for (size_t v = 0; v < V; ++v) D[v * V + v] = 0;
    for (size_t e = 0; e < g.pieces(); ++e) {
        if (left_out && (*left_out)[e]) continue;
        double& a = D[g.from[e] * V + g.to[e]];
        a = std::min(a, g.cost[e]);
        D[g.to[e] * V + g.from[e]] = a;
    }
    for (size_t k = 0; k < V; ++k)
        for (size_t i = 0; i < V; ++i)
            if (D[i * V + k] < kInf)
                for (size_t j = 0; j < V; ++j) D[i * V + j] = std::min(D[i * V + j], D[i * V + k] + D[k * V + j]);
    return D;
}

struct CityCase {
    const char* name;
    CityPlan plan;
    int sites, neighbours, twins;
    double fixed;
};

void PrintTo(const CityCase& c, std::ostream* os) { *os << c.name; }

CityPlan plan(int columns, int rows, int river, int bridges, double dead_ends, uint64_t seed) {
    CityPlan p;
    p.columns = columns, p.rows = rows, p.river_row = river, p.bridges = bridges, p.dead_ends = dead_ends, p.seed = seed;
    p.arterial_every = 4;
    return p;
}

const CityCase kCities[] = {
    {"grid", plan(8, 8, -1, 0, 0.0, 1), 20, 4, 0, 0.0},
    {"river_two_bridges", plan(9, 8, 3, 2, 0.1, 2), 25, 3, 0, 0.0},
    {"river_no_bridge", plan(8, 8, 4, 0, 0.05, 3), 24, 3, 0, 0.0},
    {"dead_ends_and_spurs", plan(10, 7, -1, 0, 0.3, 4), 30, 2, 0, 500.0},
    {"only_touching_regions", plan(8, 8, 2, 1, 0.1, 5), 25, 0, 0, 0.0},
    {"twins", plan(7, 7, -1, 0, 0.1, 6), 18, 3, 6, 0.0},
    {"many_sites_few_streets", plan(4, 4, -1, 0, 0.0, 7), 40, 5, 2, 0.0},
};

class RoadCandidatesVsBruteForce : public ::testing::TestWithParam<CityCase> {};

TEST_P(RoadCandidatesVsBruteForce, PathsAreShortestAndTheTreeIsTheCompleteGraphsMst) {
    const CityCase& c = GetParam();
    const RoadLines lines = netplan::make_city(c.plan);
    Points p = netplan::make_city_sites(lines, c.sites, 40.0, c.plan.seed);
    for (int k = 0; k < c.twins; ++k) {  // sites at an earlier site's very place
        p.id.push_back(c.sites + k + 1), p.sup.push_back(0), p.taille.push_back(1);
        p.lon.push_back(p.lon[k]), p.lat.push_back(p.lat[k]);
    }
    const size_t n = p.id.size();
    const RoadGraph roads = netplan::build_road_graph(lines);
    netplan::RoadOptions ro;
    netplan::CandidateOptions co;
    co.neighbours = c.neighbours;
    co.cost_fixed = c.fixed;
    const netplan::RoadCandidates rc = netplan::make_road_candidates(p, {}, roads, ro, co, "sites");
    const RoadGraph& g = rc.graph;

    const size_t V = g.vertices();
    const std::vector<double> D = all_pairs(g);
    auto d = [&](size_t i, size_t j) { return D[rc.snaps.vertex[i] * V + rc.snaps.vertex[j]]; };
    auto same = [](double x, double y) { return std::abs(x - y) <= 1e-9 * std::max(1.0, std::abs(y)); };

    const Plane pl(c.plan.lon0, c.plan.lat0);
    std::set<std::pair<size_t, size_t>> pairs;
    std::vector<std::tuple<double, int, int>> chosen;
    for (int r = 0; r < rc.links.size(); ++r) {
        const size_t i = size_t(rc.links.a[r] - 1), j = size_t(rc.links.b[r] - 1);
        ASSERT_LT(i, j) << "row " << r;
        EXPECT_TRUE(pairs.emplace(i, j).second) << "pair " << i << "-" << j << " twice";
        // The path runs piece by piece from one end's road position to the other's ...
        uint32_t at = rc.snaps.vertex[i];
        double cost = c.fixed;
        for (size_t q = rc.path_start[r]; q < rc.path_start[r + 1]; ++q) {
            const uint32_t e = rc.path[q];
            ASSERT_TRUE(g.from[e] == at || g.to[e] == at) << "row " << r << ": piece " << e << " does not go on";
            at = g.from[e] == at ? g.to[e] : g.from[e];
            cost += g.cost[e];
        }
        EXPECT_EQ(at, rc.snaps.vertex[j]) << "row " << r;
        // ... costs what its pieces cost, and no road path between its ends costs less.
        EXPECT_TRUE(same(rc.links.cost[r], cost)) << "row " << r;
        EXPECT_TRUE(same(rc.links.cost[r] - c.fixed, d(i, j))) << "row " << r << ": " << rc.links.cost[r] - c.fixed
                                                              << " against the shortest " << d(i, j);
        chosen.emplace_back(rc.links.cost[r], int(i), int(j));
        // Every vertex of its line is on a road.
        auto it = rc.lines.find(netplan::LinkKey(rc.links.a[r], rc.links.b[r], rc.links.cost[r]));
        if (it != rc.lines.end())
            for (size_t v = 0; v < it->second.lon.size(); ++v)
                EXPECT_LT(to_roads_m(pl, roads, it->second.lon[v], it->second.lat[v]), 1e-3) << "row " << r << " vertex " << v;
    }
    // Each site's nearest sites by trench cost (those strictly nearer than its k-th) are candidates.
    for (size_t s = 0; s < n && c.neighbours > 0; ++s) {
        std::vector<double> to;
        for (size_t t = 0; t < n; ++t)
            if (t != s && d(s, t) < kInf) to.push_back(d(s, t));
        if (to.empty()) continue;
        std::sort(to.begin(), to.end());
        const double kth = to[std::min<size_t>(to.size(), size_t(c.neighbours)) - 1];
        for (size_t t = 0; t < n; ++t)
            if (t != s && d(s, t) < kth * (1 - 1e-12))
                EXPECT_TRUE(pairs.count({std::min(s, t), std::max(s, t)})) << "site " << s + 1 << "'s near " << t + 1;
    }
    // The tree over the candidates is one of the complete graph (a forest where no road joins parts).
    std::vector<std::tuple<double, int, int>> complete;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (d(i, j) < kInf) complete.emplace_back(c.fixed + d(i, j), int(i), int(j));
    const auto [tree, tree_links] = mst(chosen, n);
    const auto [best, best_links] = mst(complete, n);
    EXPECT_EQ(tree_links, best_links);
    EXPECT_NEAR(tree, best, 1e-9 * best);
    // Each stub reaches the nearest road (the plane here and netplan's differ by parts in 10^5).
    for (size_t i = 0; i < n; ++i)
        EXPECT_NEAR(rc.snaps.stub_m[i], to_roads_m(pl, roads, p.lon[i], p.lat[i]), 1e-3 + 1e-4 * rc.snaps.stub_m[i]) << i;
    EXPECT_EQ(rc.report.shared_positions >= 2 * (c.twins > 0), true);
    // A river without a bridge leaves the sites beyond it on a part of their own, and says so.
    const std::vector<std::string> w = netplan::road_warnings(rc.report, "streets");
    const bool cut = c.plan.river_row >= 0 && c.plan.bridges == 0;
    EXPECT_EQ(rc.report.off_main.empty(), !cut);
    EXPECT_EQ(!w.empty() && w[0].find("sites join parts of the road graph that no road joins") != std::string::npos, cut);
}

INSTANTIATE_TEST_SUITE_P(Cities, RoadCandidatesVsBruteForce, ::testing::ValuesIn(kCities),
                         [](const auto& i) { return std::string(i.param.name); });

// Lines given as (lon, lat) vertex lists, all of one class.
RoadLines lines_of(const std::vector<std::vector<std::pair<double, double>>>& ls) {
    RoadLines r;
    r.classes = {"residential"}, r.cost_per_m = {70};
    for (const auto& l : ls) {
        for (auto [x, y] : l) r.lon.push_back(x), r.lat.push_back(y);
        r.start.push_back(r.lon.size()), r.cls.push_back(0), r.fid.push_back(long(r.cls.size()));
    }
    return r;
}

// The rows of the candidates that Kruskal's tree takes (ties by row).
std::vector<int> tree_rows(const netplan::RoadCandidates& rc, size_t n) {
    std::vector<int> order(rc.links.size()), rows;
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rc.links.cost[a] < rc.links.cost[b]; });
    Forest f(n + 1);
    for (int r : order)
        if (f.join(rc.links.a[r], rc.links.b[r])) rows.push_back(r);
    return rows;
}

TEST_P(RoadCandidatesVsBruteForce, LoopCandidatesShareNoTreeTrenchAndSpanTheRestOfTheRoads) {
    const CityCase& c = GetParam();
    const RoadLines lines = netplan::make_city(c.plan);
    const Points p = netplan::make_city_sites(lines, c.sites, 40.0, c.plan.seed);
    netplan::CandidateOptions co;
    co.neighbours = c.neighbours;
    const netplan::RoadCandidates rc =
        netplan::make_road_candidates(p, {}, netplan::build_road_graph(lines), {}, co, "sites");
    const RoadGraph& g = rc.graph;
    // The tree's trenches, and its ends: its sites' road vertices and the junctions it passes.
    const netplan::Trenches t = netplan::trenches_of(rc, tree_rows(rc, p.id.size()));
    std::vector<bool> tree(g.pieces(), false);
    std::vector<int> degree(g.vertices(), 0);
    for (uint32_t e : t.piece) tree[e] = true, ++degree[g.from[e]], ++degree[g.to[e]];
    std::set<uint32_t> at(rc.snaps.vertex.begin(), rc.snaps.vertex.end());
    for (uint32_t v = 0; v < g.vertices(); ++v)
        if (degree[v] >= 3) at.insert(v);
    const std::vector<uint32_t> ends(at.begin(), at.end());
    const std::vector<netplan::LoopCandidate> loops = netplan::loop_candidates(g, tree, ends);

    const size_t V = g.vertices();
    const std::vector<double> D = all_pairs(g, &tree);
    std::vector<std::tuple<double, int, int>> chosen, complete;
    for (const netplan::LoopCandidate& l : loops) {
        uint32_t x = ends[l.from];
        double cost = 0;
        for (uint32_t e : l.path) {
            EXPECT_FALSE(tree[e]) << "loop " << l.from << "-" << l.to << " runs in the tree's trench " << e;
            ASSERT_TRUE(g.from[e] == x || g.to[e] == x) << "loop " << l.from << "-" << l.to << " breaks at piece " << e;
            x = g.from[e] == x ? g.to[e] : g.from[e];
            cost += g.cost[e];
        }
        EXPECT_EQ(x, ends[l.to]);
        EXPECT_NEAR(l.cost, cost, 1e-9 * cost);
        EXPECT_GE(l.cost, D[ends[l.from] * V + ends[l.to]] * (1 - 1e-12));
        chosen.emplace_back(l.cost, int(l.from), int(l.to));
    }
    for (size_t i = 0; i < ends.size(); ++i)
        for (size_t j = i + 1; j < ends.size(); ++j)
            if (D[ends[i] * V + ends[j]] < kInf) complete.emplace_back(D[ends[i] * V + ends[j]], int(i), int(j));
    const auto [got, got_links] = mst(chosen, ends.size());
    const auto [best, best_links] = mst(complete, ends.size());
    EXPECT_EQ(got_links, best_links);
    EXPECT_NEAR(got, best, 1e-9 * std::max(1.0, best));
    // Dug once: the tree's trenches cost what the tree's links carry, less what they share.
    EXPECT_LE(t.cost, t.links_cost * (1 + 1e-12));
    EXPECT_GE(t.sharing(), 1.0);
}

TEST_P(RoadCandidatesVsBruteForce, TrenchCutsAgreeWithCuttingEachTrenchInTurn) {
    const CityCase& c = GetParam();
    const RoadLines lines = netplan::make_city(c.plan);
    const Points p = netplan::make_city_sites(lines, c.sites, 40.0, c.plan.seed);
    netplan::CandidateOptions co;
    co.neighbours = std::max(c.neighbours, 2);
    const netplan::RoadCandidates rc =
        netplan::make_road_candidates(p, {}, netplan::build_road_graph(lines), {}, co, "sites");
    const RoadGraph& g = rc.graph;
    // A network: the tree and every third candidate beside it, as loops.
    std::vector<int> rows = tree_rows(rc, p.id.size());
    const std::set<int> in_tree(rows.begin(), rows.end());
    for (int r = 0; r < rc.links.size(); r += 3)
        if (!in_tree.count(r)) rows.push_back(r);
    const netplan::Trenches t = netplan::trenches_of(rc, rows);
    const netplan::TrenchCuts cuts = netplan::trench_cuts(g, t.piece, rc.snaps.vertex);

    // Brute force: the parts of the trench graph without each trench in turn.
    const size_t V = g.vertices();
    auto parts_without = [&](int64_t cut) {
        Forest f(V);
        for (uint32_t e : t.piece)
            if (int64_t(e) != cut) f.join(int(g.from[e]), int(g.to[e]));
        std::vector<int> label(V);
        for (size_t v = 0; v < V; ++v) label[v] = f.find(int(v));
        return label;
    };
    auto count = [](const std::vector<int>& label) { return std::set<int>(label.begin(), label.end()).size(); };
    const std::vector<int> base = parts_without(-1);
    std::vector<std::vector<int>> signature(V);
    std::vector<uint32_t> bridges;
    for (uint32_t e : t.piece) {
        const std::vector<int> l = parts_without(e);
        if (count(l) > count(base)) bridges.push_back(e);
        for (size_t v = 0; v < V; ++v) signature[v].push_back(l[v]);
    }
    EXPECT_EQ(cuts.bridges, bridges);
    // Two vertices are in one loop when no cut parts them; each part's main loop holds the most sites.
    std::map<std::vector<int>, std::vector<uint32_t>> loops;  // by signature: the vertices
    for (size_t v = 0; v < V; ++v) loops[signature[v]].push_back(uint32_t(v));
    std::map<int, std::tuple<int, uint32_t, const std::vector<int>*>> main_of;  // part: (-sites, smallest vertex, loop)
    for (const auto& [sig, vs] : loops) {
        if (vs.size() < 2) continue;
        int sites = 0;
        for (uint32_t w : rc.snaps.vertex) sites += std::find(vs.begin(), vs.end(), w) != vs.end();
        const auto key = std::make_tuple(-sites, vs.front(), &sig);
        auto [it, fresh] = main_of.try_emplace(base[vs.front()], key);
        if (!fresh && std::make_pair(-sites, vs.front()) < std::make_pair(std::get<0>(it->second), std::get<1>(it->second)))
            it->second = key;
    }
    int secure = 0;
    for (size_t i = 0; i < p.id.size(); ++i) {
        const uint32_t v = rc.snaps.vertex[i];
        auto it = main_of.find(base[v]);
        const bool want = it != main_of.end() && *std::get<2>(it->second) == signature[v];
        EXPECT_EQ(cuts.secure[i], want) << "site " << p.id[i];
        secure += want;
    }
    EXPECT_NEAR(cuts.secure_share(), double(secure) / double(p.id.size()), 1e-12);
}

TEST(TrenchCuts, TwoTrenchesBetweenTheSameVerticesAreALoopAndATailIsNot) {
    // A to B twice (two lines over one stretch), then B to C and C to D: sites at A, C and D.
    const RoadGraph g = netplan::build_road_graph(lines_of({{{8.0, 49.0}, {8.001, 49.0}},
                                                            {{8.0, 49.0}, {8.001, 49.0}},
                                                            {{8.001, 49.0}, {8.002, 49.0}, {8.003, 49.0}}}));
    ASSERT_EQ(g.pieces(), 4u);
    const uint32_t a = g.from[0], c = g.to[2], d = g.to[3];
    const netplan::TrenchCuts cuts = netplan::trench_cuts(g, {0, 1, 2, 3, 3}, {a, c, d});
    EXPECT_EQ(cuts.bridges, (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(cuts.secure, (std::vector<bool>{true, false, false}));
    EXPECT_NEAR(cuts.secure_share(), 1.0 / 3, 1e-12);
    // Without a loop no site is secure; an empty network has no bridge.
    EXPECT_EQ(netplan::trench_cuts(g, {0, 2}, {a, c}).secure, (std::vector<bool>{false, false}));
    EXPECT_TRUE(netplan::trench_cuts(g, {}, {a}).bridges.empty());
    EXPECT_THROW(netplan::trench_cuts(g, {9}, {a}), std::out_of_range);
}

TEST(Trenches, TwoSitesBehindAThirdDigTheSharedStreetOnce) {
    // One street east-west, sites 1, 2, 3 beside it 10 m to the north, in that order along it.
    const RoadLines street = lines_of({{{8.0, 49.0}, {8.001, 49.0}, {8.002, 49.0}, {8.003, 49.0}, {8.004, 49.0}}});
    Points p;
    p.has_coordinates = true;
    for (int k = 0; k < 3; ++k)
        p.id.push_back(k + 1), p.sup.push_back(0), p.taille.push_back(1), p.lon.push_back(8.0005 + 0.0015 * k),
            p.lat.push_back(49.00009);
    netplan::CandidateOptions co;
    co.neighbours = 2;
    const netplan::RoadCandidates rc = netplan::make_road_candidates(p, {}, netplan::build_road_graph(street), {}, co, "sites");
    int r12 = -1, r13 = -1, r23 = -1;
    for (int r = 0; r < rc.links.size(); ++r)
        (rc.links.b[r] == 2 ? r12 : rc.links.a[r] == 1 ? r13 : r23) = r;
    ASSERT_TRUE(r12 >= 0 && r13 >= 0 && r23 >= 0);
    const netplan::Trenches t = netplan::trenches_of(rc, {r12, r13});
    EXPECT_NEAR(t.km * 1000, rc.road_m[r13], 1e-6);  // 1 to 2 lies within 1 to 3
    EXPECT_NEAR(t.links_km * 1000, rc.road_m[r12] + rc.road_m[r13], 1e-6);
    EXPECT_NEAR(t.cost, rc.links.cost[r13], 1e-6);
    EXPECT_NEAR(t.sharing(), (rc.road_m[r12] + rc.road_m[r13]) / rc.road_m[r13], 1e-9);
    const std::set<uint32_t> near(rc.path.begin() + rc.path_start[r12], rc.path.begin() + rc.path_start[r12 + 1]);
    for (size_t k = 0; k < t.piece.size(); ++k) EXPECT_EQ(t.links[k], near.count(t.piece[k]) ? 2u : 1u) << k;
    ASSERT_EQ(t.by_class.size(), 1u);
    EXPECT_NEAR(t.by_class[0].km, t.km, 1e-12);
    const netplan::Trenches all = netplan::trenches_of(rc, {r12, r13, r23});
    EXPECT_NEAR(all.km, t.km, 1e-12);  // 2 to 3 lies within 1 to 3 too
    EXPECT_THROW(netplan::trenches_of(rc, {3}), std::out_of_range);
}

TEST(RoadGraph, NodedAtSharedVerticesAndWithCrossingsWhereLinesMeet) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<double, double>>> lines;
        uint32_t parts, parts_noded;
        size_t vertices_noded;
    } cases[] = {
        {"shared vertex", {{{8.0, 49.0}, {8.001, 49.0}}, {{8.001, 49.0}, {8.001, 49.001}}}, 1, 1, 3},
        {"crossing, an X", {{{8.0, 49.0}, {8.002, 49.002}}, {{8.0, 49.002}, {8.002, 49.0}}}, 2, 1, 5},
        {"touching, a T", {{{8.0, 49.0}, {8.002, 49.0}}, {{8.001, 49.0}, {8.001, 49.001}}}, 2, 1, 4},
        {"apart", {{{8.0, 49.0}, {8.001, 49.0}}, {{8.0, 49.001}, {8.001, 49.001}}}, 2, 2, 4},
        {"a line crossing itself", {{{8.0, 49.0}, {8.002, 49.002}, {8.002, 49.0}, {8.0, 49.002}}}, 1, 1, 5},
    };
    for (const Case& c : cases) {
        RoadLines l = lines_of(c.lines);
        uint32_t parts = 0;
        netplan::road_parts(netplan::build_road_graph(l), parts);
        EXPECT_EQ(parts, c.parts) << c.name;
        netplan::node_crossings(l, 100);
        const RoadGraph g = netplan::build_road_graph(l);
        netplan::road_parts(g, parts);
        EXPECT_EQ(parts, c.parts_noded) << c.name;
        EXPECT_EQ(g.vertices(), c.vertices_noded) << c.name;
        // The pieces' lengths add up to the lines' own.
        double before = 0, after = 0;
        for (const RoadGraph* x : {&g}) for (double m : x->metres) after += m;
        for (double m : netplan::build_road_graph(lines_of(c.lines)).metres) before += m;
        EXPECT_NEAR(after, before, 1e-6) << c.name;
    }
    RoadLines x = lines_of({{{8.0, 49.0}, {8.002, 49.002}}, {{8.0, 49.002}, {8.002, 49.0}}, {{8.0, 49.001}, {8.002, 49.001}}});
    EXPECT_THROW(netplan::node_crossings(x, 2), std::runtime_error);
}

// Streets across ±180°: a piece from 179.999 to -179.999 is 0.002° long, a road cut at the
// antimeridian (ending at 180, going on from -180) is one road, crossings and the sites' positions
// on such a piece lie beside it, not half the world away, and each link's line is cut there.
TEST(RoadGraph, StreetsAcrossTheAntimeridian) {
    const std::vector<std::vector<std::pair<double, double>>> streets = {
        {{179.997, 10.0}, {179.998, 10.0}, {179.999, 10.0}, {-179.999, 10.0}, {-179.998, 10.0}},
        {{179.998, 10.0}, {179.998, 10.002}, {180.0, 10.002}},
        {{-180.0, 10.002}, {-179.998, 10.002}, {-179.998, 10.0}},
        {{179.9995, 9.999}, {179.9995, 10.001}},
    };
    RoadLines l = lines_of(streets);
    const RoadGraph g = netplan::build_road_graph(l);
    double m = 0;
    for (double x : g.metres) m += x;
    const double deg_m = 111320 * std::cos(10 * M_PI / 180);  // a degree of longitude there, to 0.5%
    EXPECT_NEAR(m, 0.009 * deg_m + 0.006 * 110600, 10);  // east-west, then north-south
    uint32_t parts = 0;
    netplan::road_parts(g, parts);
    EXPECT_EQ(parts, 2u);  // the cut road is joined at ±180; the last line crosses without a shared vertex
    netplan::node_crossings(l, 100);
    ASSERT_EQ(l.lon.size(), lines_of(streets).lon.size() + 2);
    for (size_t v = 0; v < l.lon.size(); ++v) EXPECT_GT(std::abs(l.lon[v]), 179.99) << v;

    Scratch s;
    nlohmann::json fc = {{"type", "FeatureCollection"}, {"features", nlohmann::json::array()}};
    for (const auto& line : streets) {
        nlohmann::json c = nlohmann::json::array();
        for (auto [x, y] : line) c.push_back({x, y});
        fc["features"].push_back({{"type", "Feature"}, {"properties", {{"highway", "residential"}}},
                                  {"geometry", {{"type", "LineString"}, {"coordinates", c}}}});
    }
    write(s / "streets.geojson", fc.dump());
    fs::create_directories(s / "in");
    write(s / "in" / "points.csv", "id,sup,taille,lon,lat\n1,1,1,179.9993,10.0001\n2,0,1,-179.9985,10.0001\n3,0,1,-179.9979,10.0015\n");
    const Outcome r = netplan_test::netplan("candidates " + q(s / "in") + " --roads " + q(s / "streets.geojson") +
                                            " --out " + q(s / "links.geojson"));
    ASSERT_EQ(r.status, 0) << r.output;
    const nlohmann::json links = nlohmann::json::parse(read(s / "links.geojson"));
    int cut = 0;
    for (const auto& f : links["features"]) {
        SCOPED_TRACE(f.dump());
        EXPECT_LT(f["properties"]["cost"].get<double>(), 70 * 0.01 * deg_m);  // along the streets, a few hundred metres
        const auto& geo = f["geometry"];
        const bool multi = geo["type"] == "MultiLineString";
        cut += multi;
        for (const auto& part : multi ? geo["coordinates"] : nlohmann::json::array({geo["coordinates"]}))
            for (const auto& v : part) {
                EXPECT_GT(std::abs(v[0].get<double>()), 179.99);
                EXPECT_EQ(v[0].get<double>() > 0, part[0][0].get<double>() > 0);  // each part on one side
            }
    }
    EXPECT_GE(cut, 2);  // site 1 to each of the others

    // The design's links and trenches in network.geojson, each part on one side of ±180°.
    const Outcome d = netplan_test::netplan("design " + q(s / "in") + " --candidates --roads " + q(s / "streets.geojson") +
                                            " --out " + q(s / "out"));
    ASSERT_EQ(d.status, 0) << d.output;
    const nlohmann::json net = nlohmann::json::parse(read(s / "out" / "network.geojson"));
    int trenches_cut = 0;
    for (const auto& f : net["features"]) {
        const auto& geo = f["geometry"];
        if (geo.is_null() || geo["type"] == "Point") continue;
        SCOPED_TRACE(f.dump());
        const bool multi = geo["type"] == "MultiLineString";
        trenches_cut += multi && f["properties"]["layer"] == "trenches";
        for (const auto& part : multi ? geo["coordinates"] : nlohmann::json::array({geo["coordinates"]}))
            for (const auto& v : part) EXPECT_EQ(v[0].get<double>() > 0, part[0][0].get<double>() > 0);
    }
    EXPECT_GE(trenches_cut, 1);
}

TEST(TrenchCosts, DefaultTableAndTheFilesRefusedWithTheirPlace) {
    const netplan::TrenchCosts t = netplan::default_trench_costs();
    EXPECT_EQ(t.of("residential"), 70.0);
    for (const char* not_dug : {"footway", "path", "cycleway", "steps", "motorway", "bridleway", ""})
        EXPECT_FALSE(t.of(not_dug)) << not_dug;
    Scratch s;
    write(s / "ok.csv", "class,cost_per_m\nresidential,50\n*,20\n");
    const netplan::TrenchCosts ok = netplan::read_trench_costs((s / "ok.csv").string());
    EXPECT_EQ(ok.of("residential"), 50.0);
    EXPECT_EQ(ok.of("footway"), 20.0);
    const std::pair<const char*, const char*> bad[] = {
        {"kind,cost\nresidential,50\n", "bad.csv:1: the header must be class,cost_per_m"},
        {"class,cost_per_m\nresidential,abc\n", "bad.csv:2:2: cost_per_m 'abc'"},
        {"class,cost_per_m\nresidential,0\n", "bad.csv:2:2: cost_per_m '0'"},
        {"class,cost_per_m\nresidential,-3\n", "bad.csv:2:2"},
        {"class,cost_per_m\nresidential,inf\n", "bad.csv:2:2"},
        {"class,cost_per_m\nresidential,1\nprimary,2\nresidential,3\n", "bad.csv:4:1: class 'residential' is given twice"},
        {"class,cost_per_m\n,5\n", "bad.csv:2:1: the class is empty"},
        {"class,cost_per_m\nresidential,5,6\n", "bad.csv:2: has 3 fields"},
    };
    for (auto [text, message] : bad) {
        write(s / "bad.csv", text);
        try {
            netplan::read_trench_costs((s / "bad.csv").string());
            ADD_FAILURE() << text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// A city written as a GeoJSON street map (with footways, which are not dug) and its sites as
// points.csv in a folder of their own.
struct CityFiles {
    Scratch s;
    RoadLines lines;
    Points sites;
    CityFiles(int n = 30) {
        CityPlan p;
        p.columns = 9, p.rows = 9, p.river_row = 4, p.bridges = 2, p.arterial_every = 4, p.seed = 11;
        lines = netplan::make_city(p);
        sites = netplan::make_city_sites(lines, n, 40.0, 11);
        nlohmann::json fc = {{"type", "FeatureCollection"}, {"features", nlohmann::json::array()}};
        auto add = [&](const nlohmann::json& coords, const std::string& cls) {
            fc["features"].push_back({{"type", "Feature"},
                                      {"properties", {{"highway", cls}}},
                                      {"geometry", {{"type", "LineString"}, {"coordinates", coords}}}});
        };
        for (size_t l = 0; l < lines.size(); ++l) {
            nlohmann::json c = nlohmann::json::array();
            for (size_t v = lines.start[l]; v < lines.start[l + 1]; ++v) c.push_back({lines.lon[v], lines.lat[v]});
            add(c, lines.classes[lines.cls[l]]);
        }
        add({{p.lon0, p.lat0}, {p.lon0 + 0.01, p.lat0 + 0.007}}, "footway");  // a short cut that is not dug
        write(s / "streets.geojson", fc.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict));
        fs::create_directories(s / "sites");
        write_points(s / "sites" / "points.csv", sites);
    }
    static void write_points(const fs::path& f, const Points& p, const std::string& more = "") {
        std::string t = "id,sup,taille,lon,lat\n";
        char b[128];
        for (int i = 0; i < p.size(); ++i) {
            std::snprintf(b, sizeof b, "%d,%d,%d,%.17g,%.17g\n", p.id[i], p.sup[i], p.taille[i], p.lon[i], p.lat[i]);
            t += b;
        }
        write(f, t + more);
    }
    std::string roads() const { return q(s / "streets.geojson"); }
    std::string in() const { return q(s / "sites"); }
};

TEST(RoadsCommand, DesignsAlongTheStreetsAndEveryLineVertexLiesOnARoad) {
    CityFiles c;
    // The spanning tree alone, which a folder of the candidates' lines designs again below.
    const Outcome r = netplan_test::netplan("design " + c.in() + " --candidates --roads " + c.roads() + " --tree spanning --out " + q(c.s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("road lines (1 features of classes not dug left out: footway 1)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("stubs "), std::string::npos) << r.output;
    const RoadGraph roads = netplan::build_road_graph(c.lines);
    const Plane pl(8.40, 49.0);
    const nlohmann::json net = nlohmann::json::parse(read(c.s / "out" / "network.geojson"));
    int bent = 0;
    for (const auto& f : net["features"]) {
        if (f["geometry"]["type"] != "LineString") continue;
        const auto& xy = f["geometry"]["coordinates"];
        bent += xy.size() > 2;
        // The ends are the sites; every vertex between them is on a road (to the 6 mm that 7
        // decimals of a degree may move it).
        for (size_t v = 1; v + 1 < xy.size(); ++v)
            EXPECT_LT(to_roads_m(pl, roads, xy[v][0], xy[v][1]), 6e-3) << f["properties"].dump() << " vertex " << v;
    }
    EXPECT_GT(bent, 10);

    // `candidates --out X.geojson` keeps the lines: a folder of the sites and those links designs the same tree.
    ASSERT_EQ(netplan_test::netplan("candidates " + c.in() + " --roads " + c.roads() + " --out " + q(c.s / "lines" / "links.geojson")).status, 0);
    fs::copy_file(c.s / "sites" / "points.csv", c.s / "lines" / "points.csv");
    const Outcome again = netplan_test::netplan("design " + q(c.s / "lines") + " --snap-m 0 --out " + q(c.s / "out2"));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(read(c.s / "out" / "tree.csv"), read(c.s / "out2" / "tree.csv"));
    // The same tree drawn along the same streets (the loops differ: along the roads they keep off its trenches).
    const auto tree_features = [](const fs::path& f) {
        nlohmann::json t = nlohmann::json::array();
        const nlohmann::json net = nlohmann::json::parse(read(f));
        for (const auto& x : net["features"])
            if (x["properties"]["layer"] == "tree") t.push_back(x);
        return t;
    };
    EXPECT_EQ(tree_features(c.s / "out" / "network.geojson"), tree_features(c.s / "out2" / "network.geojson"));
}

// summary.json's options record how the streets were read and priced, so that two runs on one map
// are told apart: each road option as given, defaults where none was.
TEST(RoadsCommand, SummaryRecordsTheRoadOptions) {
    CityFiles c;
    write(c.s / "costs.csv", "class,cost_per_m\nprimary,90\nresidential,45\n*,30\n");
    struct Case {
        std::string args;
        const char* roads;  // netplan.options.roads, the file left out
    } cases[] = {
        {"", R"({"layer": null, "classes": null, "class_field": "highway", "node_crossings": false,
                 "trench_costs": "default", "stub_cost_per_m": 40.0, "max_stub_m": 200.0})"},
        {" --roads-layer streets --road-classes primary,residential --road-class-field highway --node-crossings"
         " --trench-costs " + q(c.s / "costs.csv") + " --stub-cost-per-m 25 --max-stub-m 150 --tree spanning",
         nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args);
        fs::remove_all(c.s / "out");
        const Outcome r = netplan_test::netplan("design " + c.in() + " --candidates --roads " + c.roads() +
                                                " --neighbours 2 --cost-fixed 3 --out " + q(c.s / "out") + k.args);
        ASSERT_EQ(r.status, 0) << r.output;
        const nlohmann::json sum = nlohmann::json::parse(read(c.s / "out" / "summary.json"));
        const nlohmann::json& o = sum["netplan"]["options"];
        EXPECT_EQ(o["candidates"]["neighbours"], 2);
        EXPECT_EQ(o["candidates"]["cost_fixed"], 3.0);
        nlohmann::json roads = o["roads"];
        EXPECT_EQ(roads["file"], (c.s / "streets.geojson").string());
        roads.erase("file");
        const nlohmann::json expected =
            k.roads ? nlohmann::json::parse(k.roads)
                    : nlohmann::json{{"layer", "streets"}, {"classes", {"primary", "residential"}}, {"class_field", "highway"},
                                     {"node_crossings", true}, {"trench_costs", (c.s / "costs.csv").string()},
                                     {"stub_cost_per_m", 25.0}, {"max_stub_m", 150.0}};
        EXPECT_EQ(roads, expected);
        EXPECT_EQ(o["tree"], sum["tree"]["method"]);
        if (!k.roads) EXPECT_EQ(o["tree"], "spanning");
    }
}

TEST(RoadsCommand, ReadsOpenStreetMapWaysWithAHighwayTag) {
    // Two residential ways sharing node 2, a footway, a river (no highway tag) and a way of an
    // unknown class: only the two streets are dug, joined at their shared node.
    Scratch s;
    std::string osm = "<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6' generator='test'>\n";
    const double nodes[][2] = {{8.400, 49.000}, {8.401, 49.000}, {8.402, 49.000}, {8.401, 49.001}, {8.400, 49.001}};
    for (int k = 0; k < 5; ++k)
        osm += "<node id='" + std::to_string(k + 1) + "' version='1' lon='" + std::to_string(nodes[k][0]) +
               "' lat='" + std::to_string(nodes[k][1]) + "'/>\n";
    auto way = [&](int id, std::vector<int> refs, const std::string& tag) {
        osm += "<way id='" + std::to_string(id) + "' version='1'>";
        for (int r : refs) osm += "<nd ref='" + std::to_string(r) + "'/>";
        osm += tag + "</way>\n";
    };
    way(10, {1, 2, 3}, "<tag k='highway' v='residential'/>");
    way(11, {2, 4}, "<tag k='highway' v='residential'/><tag k='name' v='Cross Street'/>");
    way(12, {4, 5}, "<tag k='highway' v='footway'/>");
    way(13, {1, 5}, "<tag k='waterway' v='river'/>");
    way(14, {3, 4}, "<tag k='highway' v='proposed'/>");
    write(s / "town.osm", osm + "</osm>\n");
    fs::create_directories(s / "in");
    write(s / "in" / "points.csv", "id,sup,taille,lon,lat\n1,1,5,8.4001,49.0001\n2,0,5,8.4021,49.0001\n3,0,5,8.4011,49.0009\n");
    const Outcome r = netplan_test::netplan("candidates " + q(s / "in") + " --roads " + q(s / "town.osm") + " --out " +
                                            q(s / "links.geojson"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("2 road lines (2 features of classes not dug left out: footway 1, proposed 1): 6 vertices, 5 pieces"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("in 1 part, sites on 1"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;
    // Site 2 is beyond the end of its street and joins it at node 3, the others split theirs. Site 1
    // to site 3 turns at node 2: its line bends there.
    const nlohmann::json links = nlohmann::json::parse(read(s / "links.geojson"));
    ASSERT_EQ(links["features"].size(), 3u);
    bool turned = false;
    for (const auto& f : links["features"])
        for (const auto& v : f["geometry"]["coordinates"]) turned |= v[0] == 8.401 && v[1] == 49.0;
    EXPECT_TRUE(turned) << links.dump();

    // The same map as .osm.pbf (osmium-tool converts it, where installed) gives the same links, and
    // a design reads it as it is.
    if (std::system("osmium --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "osmium-tool is not installed";
    ASSERT_EQ(std::system(("osmium cat " + q(s / "town.osm") + " -o " + q(s / "town.osm.pbf") + " 2>&1").c_str()), 0);
    const Outcome pbf = netplan_test::netplan("candidates " + q(s / "in") + " --roads " + q(s / "town.osm.pbf") +
                                              " --out " + q(s / "pbf.geojson"));
    ASSERT_EQ(pbf.status, 0) << pbf.output;
    EXPECT_EQ(nlohmann::json::parse(read(s / "pbf.geojson")), links);
    const Outcome design = netplan_test::netplan("design " + q(s / "in") + " --roads " + q(s / "town.osm.pbf") +
                                                 " --candidates --tree spanning --out " + q(s / "out"));
    ASSERT_EQ(design.status, 0) << design.output;
    const nlohmann::json sum = nlohmann::json::parse(read(s / "out" / "summary.json"));
    EXPECT_EQ(sum["network"]["tree"], 2);
    EXPECT_GT(sum["trenches"]["km"].get<double>(), 0.1);
    EXPECT_EQ(sum["netplan"]["options"]["roads"]["file"], (s / "town.osm.pbf").string());
}

TEST(RoadsCommand, RefusesBadInputNamingItsPlace) {
    CityFiles c;
    CityFiles::write_points(c.s / "far.csv", c.sites, "99,0,1,8.5,49.1\n");
    fs::create_directories(c.s / "far");
    fs::rename(c.s / "far.csv", c.s / "far" / "points.csv");
    write(c.s / "costs.csv", "class,cost_per_m\nresidential,12x\n");
    write(c.s / "pts.geojson", R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"highway":"residential"},"geometry":{"type":"Point","coordinates":[8.4,49]}}]})");
    write(c.s / "mixed.geojson", R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"highway":"residential"},"geometry":{"type":"LineString","coordinates":[[8.4,49],[8.41,49]]}},{"type":"Feature","properties":{"highway":"residential"},"geometry":{"type":"Polygon","coordinates":[[[8.4,49],[8.41,49],[8.41,49.01],[8.4,49]]]}}]})");
    write(c.s / "void.geojson", R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"highway":"footway"},"geometry":{"type":"LineString","coordinates":[[8.4,49],[8.41,49]]}}]})");
    const std::string out = " --out " + q(c.s / "links.csv");
    const std::pair<std::string, std::string> cases[] = {
        {"candidates " + q(c.s / "far") + " --roads " + c.roads(), "point 99 at (8.5000000, 49.1000000) is "},
        {"candidates " + q(c.s / "far") + " --roads " + c.roads(), "farther than --max-stub-m 200"},
        {"candidates " + c.in() + " --roads " + q(c.s / "nothere.gpkg"), "nothere.gpkg: is not a file"},
        {"candidates " + c.in() + " --roads " + c.roads() + " --trench-costs " + q(c.s / "costs.csv"), "costs.csv:2:2: cost_per_m '12x'"},
        {"candidates " + c.in() + " --roads " + c.roads() + " --road-classes residential,footway", "--road-classes names 'footway'"},
        {"candidates " + c.in() + " --roads " + c.roads() + " --road-class-field kind", "has no attribute 'kind' for the road class"},
        {"candidates " + c.in() + " --roads " + c.roads() + " --max-features 40", "features (allowed: at most --max-features 40)"},
        {"candidates " + c.in() + " --roads " + q(c.s / "pts.geojson"), "holds Point geometries"},
        {"candidates " + c.in() + " --roads " + q(c.s / "mixed.geojson"), "layer 'mixed', feature 1: a Polygon"},
        {"candidates " + c.in() + " --roads " + q(c.s / "void.geojson"), "holds no road to dig along"},
        {"candidates " + c.in() + " --roads " + c.roads() + " --roads-layer roads", "has no layer 'roads' (its layers: streets)"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome r = netplan_test::netplan(args + out);
        EXPECT_EQ(r.status, 1) << args << "\n" << r.output;
        EXPECT_NE(r.output.find(message), std::string::npos) << args << "\n" << r.output;
        EXPECT_FALSE(fs::exists(c.s / "links.csv")) << args;
    }
}

TEST(RoadsCommand, RoadOptionsWithoutTheirsAreUsageErrors) {
    expect_usage_errors({"--roads streets.osm", "--candidates --trench-costs costs.csv", "--candidates --max-stub-m 50",
                         "--candidates --node-crossings", "--candidates --roads streets.osm --cost-per-km 2",
                         "--candidates --roads streets.osm --max-stub-m -1",
                         "--candidates --roads streets.osm --stub-cost-per-m nan"});
}

}  // namespace

// What a design along the roads digs, read back from its outputs: each link's road pieces (the
// consecutive vertices of its line between its ends' road positions: a site's is the vertex after
// it, past its stub; a junction of the tree stands on its own) by their ends' places.
using PieceKey = std::array<double, 4>;
PieceKey piece_key(const nlohmann::json& u, const nlohmann::json& v) {
    PieceKey a{u[0].get<double>(), u[1].get<double>(), v[0].get<double>(), v[1].get<double>()};
    if (std::tie(a[2], a[3]) < std::tie(a[0], a[1])) std::swap(a[0], a[2]), std::swap(a[1], a[3]);
    return a;
}
struct DugOutputs {
    std::map<std::string, std::vector<std::pair<int, int>>> links;  // tree, loops: (id1, id2)
    std::map<std::pair<int, int>, std::vector<PieceKey>> pieces;      // of each link
    std::map<int, std::pair<double, double>> road_position;           // of each site on a link
    std::map<PieceKey, nlohmann::json> trenches;                      // the trenches layer's properties
    nlohmann::json summary;
    std::string csv;
    const std::vector<PieceKey>& pieces_of(const std::pair<int, int>& link) const {
        static const std::vector<PieceKey> none;
        const auto it = pieces.find(link);
        return it == pieces.end() ? none : it->second;
    }
    DugOutputs(const fs::path& out, const std::set<int>& sites) {
        const nlohmann::json net = nlohmann::json::parse(read(out / "network.geojson"));
        for (const auto& f : net["features"]) {
            const auto& pr = f["properties"];
            const auto& xy = f["geometry"]["coordinates"];
            const std::string layer = pr["layer"].get<std::string>();
            if (layer == "trenches") {
                EXPECT_TRUE(trenches.emplace(piece_key(xy[0], xy[1]), pr).second) << pr.dump();
                continue;
            }
            if (layer != "tree" && layer != "loops") continue;
            const std::pair<int, int> ends{pr["id1"].get<int>(), pr["id2"].get<int>()};
            links[layer].push_back(ends);
            const size_t first = sites.count(ends.first) ? 1 : 0;
            const size_t last = xy.size() - (sites.count(ends.second) ? 2 : 1);
            for (size_t v = first; v < last; ++v) pieces[ends].push_back(piece_key(xy[v], xy[v + 1]));
            if (first) road_position[ends.first] = {xy[1][0], xy[1][1]};
            if (last + 1 < xy.size()) road_position[ends.second] = {xy[last][0], xy[last][1]};
        }
        summary = nlohmann::json::parse(read(out / "summary.json"));
        csv = read(out / "trenches.csv");
    }
};

std::set<int> ids_of(const Points& p) { return {p.id.begin(), p.id.end()}; }

// Both trees: the improved one (the default along the roads) and the libraries' own.
const char* const kTrees[] = {" --tree steiner", " --tree spanning"};

TEST(RoadsCommand, LoopsKeepOffTheTreesTrenchesAndTheOutputsListEachTrenchOnce) {
    for (const int n : {30, 60})
    for (const char* tree : kTrees) {
        SCOPED_TRACE("sites " + std::to_string(n) + tree);
        CityFiles c(n);
        const Outcome r = netplan_test::netplan("design " + c.in() + " --candidates --roads " + c.roads() + tree + " --out " + q(c.s / "out"));
        ASSERT_EQ(r.status, 0) << r.output;
        const DugOutputs o(c.s / "out", ids_of(c.sites));
        ASSERT_FALSE(o.links.at("tree").empty());
        ASSERT_GT(o.links.count("loops") ? o.links.at("loops").size() : 0, 0u) << r.output;
        std::set<PieceKey> tree;
        for (const auto& l : o.links.at("tree")) tree.insert(o.pieces_of(l).begin(), o.pieces_of(l).end());
        for (const auto& l : o.links.at("loops"))
            for (const PieceKey& k : o.pieces_of(l)) EXPECT_FALSE(tree.count(k)) << "loop " << l.first << "-" << l.second;
        // The trench rows are the union of the links' pieces, each with the links along it.
        std::map<PieceKey, std::set<std::pair<int, int>>> along;
        for (const auto& [layer, ls] : o.links)
            for (const auto& l : ls)
                for (const PieceKey& k : o.pieces_of(l)) along[k].insert(l);
        ASSERT_EQ(o.trenches.size(), along.size());
        double km = 0;
        std::map<int, std::vector<std::string>> rows;  // the trenches layer's rows as trenches.csv gives them
        for (const auto& [k, pr] : o.trenches) {
            ASSERT_TRUE(along.count(k));
            std::set<std::pair<int, int>> ids;
            std::string idt;
            for (const auto& l : pr["link_ids"]) {
                ids.insert({l[0].get<int>(), l[1].get<int>()});
                idt += (idt.empty() ? "" : " ") + l[0].dump() + "-" + l[1].dump();
            }
            EXPECT_EQ(ids, along.at(k)) << pr.dump();
            EXPECT_EQ(pr["links"].get<size_t>(), along.at(k).size()) << pr.dump();
            km += pr["length_m"].get<double>() / 1000;
            rows[pr["trench"]] = {pr["trench"].dump(), pr["class"].get<std::string>(), pr["length_m"].dump(),
                                  pr["cost"].dump(), pr["links"].dump(), idt};
        }
        std::istringstream in(o.csv);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "trench,class,length_m,cost,links,link_ids");
        size_t got = 0;
        while (std::getline(in, line)) {
            ++got;
            std::vector<std::string> f;
            std::istringstream cells(line);
            for (std::string x; std::getline(cells, x, ',');) f.push_back(x);
            ASSERT_EQ(f.size(), 6u) << line;
            ASSERT_TRUE(rows.count(std::stoi(f[0]))) << line;
            const std::vector<std::string>& want = rows.at(std::stoi(f[0]));
            EXPECT_EQ(f[1], want[1]) << line;
            EXPECT_EQ(std::stod(f[2]), std::stod(want[2])) << line;
            EXPECT_EQ(std::stod(f[3]), std::stod(want[3])) << line;
            EXPECT_EQ(f[4], want[4]) << line;
            EXPECT_EQ(f[5], want[5]) << line;
        }
        EXPECT_EQ(got, o.trenches.size());
        // design.gpkg's trenches layer holds the same rows, and its style.
        GDALAllRegister();
        std::unique_ptr<GDALDataset> gpkg(GDALDataset::Open((c.s / "out" / "design.gpkg").c_str(), GDAL_OF_VECTOR));
        ASSERT_TRUE(gpkg);
        OGRLayer* tl = gpkg->GetLayerByName("trenches");
        ASSERT_TRUE(tl);
        EXPECT_EQ(size_t(tl->GetFeatureCount()), o.trenches.size());
        for (auto& f : *tl) {
            const int id = int(f->GetFieldAsInteger64("trench"));
            ASSERT_TRUE(rows.count(id)) << id;
            const std::vector<std::string>& want = rows.at(id);
            EXPECT_EQ(f->GetFieldAsString("class"), want[1]) << id;
            EXPECT_EQ(f->GetFieldAsDouble("length_m"), std::stod(want[2])) << id;
            EXPECT_EQ(f->GetFieldAsDouble("cost"), std::stod(want[3])) << id;
            EXPECT_EQ(std::to_string(f->GetFieldAsInteger("links")), want[4]) << id;
            EXPECT_EQ(f->GetFieldAsString("link_ids"), want[5]) << id;
        }
        OGRLayer* styles = gpkg->GetLayerByName("layer_styles");
        ASSERT_TRUE(styles);
        int styled = 0;
        for (auto& f : *styles) styled += std::string(f->GetFieldAsString("f_table_name")) == "trenches";
        EXPECT_EQ(styled, 1);
        const auto& t = o.summary["trenches"];
        EXPECT_EQ(t["count"].get<size_t>(), o.trenches.size());
        EXPECT_NEAR(t["km"].get<double>(), km, 1e-6 * o.trenches.size());
        // The total counts each trench once and the stubs.
        const auto& costs = o.summary["costs"];
        EXPECT_NEAR(costs["to_build"].get<double>(),
                    costs["tree"].get<double>() + costs["loops"].get<double>() - t["saved"].get<double>() +
                        t["stubs"]["cost"].get<double>(),
                    1e-9 * costs["to_build"].get<double>());
    }
}

TEST(RoadsCommand, TwoSitesBehindAThirdDigTheSharedStreetOnceInTheTotal) {
    // A street west-east with a branch north from its middle J; site X near its west end, Y near
    // its east end, Z at the branch's end. The spanning tree X-Y, X-Z (or Y-Z) runs twice along
    // X-J (or J-Y); the improved one joins the three at J, a junction, and runs nowhere twice.
    Scratch s;
    const double j = 8.002;
    nlohmann::json fc = {{"type", "FeatureCollection"}, {"features", nlohmann::json::array()}};
    for (const auto& line : {nlohmann::json{{8.0, 49.0}, {j, 49.0}, {8.004, 49.0}}, nlohmann::json{{j, 49.0}, {j, 49.003}}})
        fc["features"].push_back({{"type", "Feature"}, {"properties", {{"highway", "residential"}}},
                                  {"geometry", {{"type", "LineString"}, {"coordinates", line}}}});
    write(s / "streets.geojson", fc.dump());
    fs::create_directories(s / "sites");
    write(s / "sites" / "points.csv", "id,sup,taille,lon,lat\n1,1,1,8.0002,49.00009\n2,0,1,8.0038,49.00009\n3,0,1,8.00209,49.0028\n");
    const Plane pl(j, 49.0);
    const double xy_m = pl.x(8.0038) - pl.x(8.0002), jz_m = pl.y(49.0028) - pl.y(49.0);
    const double shared_m = std::min(pl.x(j) - pl.x(8.0002), pl.x(8.0038) - pl.x(j));
    const struct {
        const char* tree;
        size_t links;
        double shared_m;
    } cases[] = {{" --tree spanning", 2, shared_m}, {"", 3, 0.0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.tree);
        const fs::path out = s / (std::string("out") + k.tree);
        const Outcome r = netplan_test::netplan("design " + q(s / "sites") + " --candidates --roads " +
                                                q(s / "streets.geojson") + k.tree + " --out " + q(out));
        ASSERT_EQ(r.status, 0) << r.output;
        const DugOutputs o(out, {1, 2, 3});
        ASSERT_EQ(o.links.at("tree").size(), k.links);
        const auto& t = o.summary["trenches"];
        EXPECT_NEAR(t["km"].get<double>() * 1000, xy_m + jz_m, 1e-3 * (xy_m + jz_m));
        EXPECT_NEAR(t["links_km"].get<double>() * 1000, xy_m + jz_m + k.shared_m, 1e-3 * (xy_m + jz_m + k.shared_m));
        EXPECT_NEAR(t["saved"].get<double>(), 70 * k.shared_m, 1e-3 * 70 * shared_m);
        const auto& costs = o.summary["costs"];
        EXPECT_NEAR(costs["to_build"].get<double>(), 70 * (xy_m + jz_m) + t["stubs"]["cost"].get<double>(),
                    1e-3 * costs["to_build"].get<double>());
        EXPECT_NE(r.output.find("trenches   "), std::string::npos) << r.output;
        // The shared stretch is one trench row with both tree links in it; no row has two links without sharing.
        int shared = 0;
        for (const auto& [key, pr] : o.trenches) shared += pr["links"] == 2;
        EXPECT_EQ(shared > 0, k.shared_m > 0);
    }
}

// Brute force: a site stays joined to its part's main loop after any one cut when, with each
// trench removed in turn, its road position is still joined to every vertex of that loop; the
// main loop is the class of 2-edge-connected vertices (joined whatever one trench is cut) that
// holds the most sites.
TEST(RoadsCommand, TrenchCutSharesEqualCuttingEachTrenchInTurn) {
    for (const int n : {30, 60})
    for (const char* tree : kTrees) {
        SCOPED_TRACE("sites " + std::to_string(n) + tree);
        CityFiles c(n);
        const Outcome r = netplan_test::netplan("design " + c.in() + " --candidates --roads " + c.roads() + tree + " --out " + q(c.s / "out"));
        ASSERT_EQ(r.status, 0) << r.output;
        const DugOutputs o(c.s / "out", ids_of(c.sites));
        std::map<std::pair<double, double>, int> vertex;
        auto at = [&](double x, double y) { return vertex.emplace(std::make_pair(x, y), int(vertex.size())).first->second; };
        std::vector<std::pair<int, int>> edges;
        for (const auto& [k, pr] : o.trenches) edges.emplace_back(at(k[0], k[1]), at(k[2], k[3]));
        std::map<int, int> site_at;
        for (const auto& [id, pos] : o.road_position) site_at[id] = at(pos.first, pos.second);
        const size_t V = vertex.size();
        auto parts = [&](size_t without) {
            Forest f(V);
            for (size_t e = 0; e < edges.size(); ++e)
                if (e != without) f.join(edges[e].first, edges[e].second);
            std::vector<int> out(V);
            for (size_t v = 0; v < V; ++v) out[v] = f.find(int(v));
            return out;
        };
        std::vector<std::vector<int>> cuts;
        for (size_t e = 0; e <= edges.size(); ++e) cuts.push_back(parts(e));  // the last: nothing cut
        auto joined = [&](int u, int v) {
            for (const auto& p : cuts)
                if (p[u] != p[v]) return false;
            return true;
        };
        // Classes of 2-edge-connected vertices, of two or more vertices, by their sites.
        std::vector<int> cls(V, -1);
        std::vector<std::vector<int>> members;
        for (size_t v = 0; v < V; ++v) {
            if (cls[v] >= 0) continue;
            cls[v] = int(members.size());
            members.push_back({int(v)});
            for (size_t u = v + 1; u < V; ++u)
                if (cls[u] < 0 && joined(int(v), int(u))) cls[u] = cls[v], members.back().push_back(int(u));
        }
        const std::vector<int> whole = cuts.back();
        std::map<int, std::pair<int, int>> main_of;  // part -> (sites, class)
        std::vector<int> sites_in(members.size(), 0);
        for (const auto& [id, v] : site_at) ++sites_in[cls[v]];
        for (size_t k = 0; k < members.size(); ++k) {
            if (members[k].size() < 2) continue;
            auto& best = main_of.try_emplace(whole[members[k][0]], std::make_pair(-1, -1)).first->second;
            ASSERT_NE(sites_in[k], best.first) << "a tie the test cannot break";
            if (sites_in[k] > best.first) best = {sites_in[k], int(k)};
        }
        std::map<int, int> hub;
        for (const auto& [id, v] : site_at) hub[id] = 0;
        {
            std::istringstream pts(read(c.s / "sites" / "points.csv"));
            std::string line;
            std::getline(pts, line);
            while (std::getline(pts, line)) hub[std::stoi(line)] = line.substr(line.find(',') + 1, 2) == "1,";
        }
        long secure = 0, hubs_secure = 0, hubs = 0;
        for (const auto& [id, v] : site_at) {
            const auto m = main_of.find(whole[v]);
            const bool ok = m != main_of.end() && cls[v] == m->second.second;
            secure += ok, hubs += hub[id], hubs_secure += ok && hub[id];
        }
        const auto& a = o.summary["trenches"]["after_any_one_cut"];
        EXPECT_EQ(a["points"]["total"].get<long>(), long(site_at.size()));
        EXPECT_EQ(a["points"]["secure"].get<long>(), secure);
        EXPECT_EQ(a["hubs"]["total"].get<long>(), hubs);
        EXPECT_EQ(a["hubs"]["secure"].get<long>(), hubs_secure);
        EXPECT_GT(secure, 0) << r.output;
    }
}

// failures.csv along the roads: each trench's row is what cutting every tree and loop link along it
// at once cuts (the network searched again without them), measured from the main loop's root.
TEST(RoadsCommand, FailuresCsvCutsEveryLinkAlongATrenchAtOnce) {
    for (const int n : {30, 60}) {
        SCOPED_TRACE("sites " + std::to_string(n));
        CityFiles c(n);
        // The libraries' tree: its network is the sites alone, which the search below rebuilds.
        const Outcome r = netplan_test::netplan("design " + c.in() + " --candidates --tree spanning --roads " + c.roads() +
                                                " --out " + q(c.s / "out"));
        ASSERT_EQ(r.status, 0) << r.output;
        const DugOutputs o(c.s / "out", ids_of(c.sites));
        std::map<int, int> at;
        for (int i = 0; i < c.sites.size(); ++i) at[c.sites.id[i]] = i;
        std::vector<int> la, lb;
        for (const char* layer : {"tree", "loops"})
            if (o.links.count(layer))
                for (auto [x, y] : o.links.at(layer)) la.push_back(at.at(x)), lb.push_back(at.at(y));
        netplan::failures::NetworkView net;
        net.id = c.sites.id, net.sup = c.sites.sup, net.taille = c.sites.taille, net.link_a = la, net.link_b = lb;
        const netplan::failures::Blocks b = netplan::failures::find_blocks(net);
        const netplan::failures::MainLoops ml = netplan::failures::main_loops(net, b);
        std::map<std::string, std::vector<std::string>> rows;  // failures.csv's trench rows by trench id
        std::istringstream in(read(c.s / "out" / "failures.csv"));
        std::string line;
        std::getline(in, line);
        ASSERT_EQ(line, "element,point,a,b,trench,class,length_m,points_cut,hubs_cut,taille_cut,demands_cut,volume_cut");
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::istringstream cells(line);
            for (std::string x; std::getline(cells, x, ',');) f.push_back(x);
            if (f[0] == "trench") rows[f[4]] = f;
        }
        int cutting = 0;
        std::set<int> ever_cut;
        for (const auto& [k, pr] : o.trenches) {
            std::set<std::pair<int, int>> along;
            for (const auto& l : pr["link_ids"]) along.insert(std::minmax(at.at(l[0].get<int>()), at.at(l[1].get<int>())));
            Forest f(c.sites.size());
            for (size_t e = 0; e < la.size(); ++e)
                if (!along.count(std::minmax(la[e], lb[e]))) f.join(la[e], lb[e]);
            int points = 0, hubs = 0;
            long taille = 0;
            for (int v = 0; v < c.sites.size(); ++v) {
                if (f.find(v) == f.find(ml.root[b.part[v]])) continue;
                ++points, hubs += c.sites.sup[v], taille += c.sites.taille[v];
                ever_cut.insert(v);
            }
            const std::string id = pr["trench"].dump();
            if (points == 0) {
                EXPECT_FALSE(rows.count(id)) << id;
                continue;
            }
            ++cutting;
            ASSERT_TRUE(rows.count(id)) << id;
            const std::vector<std::string>& got = rows.at(id);
            EXPECT_EQ(got[5], pr["class"].get<std::string>()) << id;
            EXPECT_EQ(std::stod(got[6]), pr["length_m"].get<double>()) << id;
            EXPECT_EQ(got[7], std::to_string(points)) << id;
            EXPECT_EQ(got[8], std::to_string(hubs)) << id;
            EXPECT_EQ(got[9], std::to_string(taille)) << id;
        }
        EXPECT_EQ(rows.size(), size_t(cutting));
        EXPECT_GT(cutting, 0);
        const auto& p = o.summary["failures"]["protected_against_link_cut"];
        EXPECT_EQ(p["points"].get<int>(), c.sites.size() - int(ever_cut.size()));
        EXPECT_EQ(o.summary["failures"]["cut_elements"], "trenches");
        EXPECT_NE(r.output.find("protected  against any trench cut"), std::string::npos) << r.output;
    }
}
