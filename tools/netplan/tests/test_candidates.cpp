// Candidate links against brute force on seeded random point sets: every Delaunay edge (of the same
// local projection) and every k-nearest pair (by geodesic length) is a candidate, none is longer
// than --max-km, built pairs are left out, costs follow the length; and the spanning tree over the
// candidates is the minimum spanning tree of the complete graph of geodesic lengths.
#include "candidates/local_projection.h"
#include "candidates/make_candidates.h"
#include "candidates/parallel.h"
#include "base/geodesic.h"
#include "support.h"

#include <gtest/gtest.h>
#include <netstage/netstage1.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <sched.h>
#include <mutex>
#include <thread>

namespace {

using namespace netplan_test;
using netplan::Links;
using netplan::Points;
using Pair = std::pair<int, int>;  // point ids, smaller first

struct PointSet {
    const char* name;
    int n;
    double lon0, lat0, span;  // uniform in [lon0, lon0 + span] x [lat0, lat0 + span] (degrees)
    int twins;                // that many points repeat an earlier point's place
    bool on_a_meridian;       // all on lon0
};

void PrintTo(const PointSet& p, std::ostream* os) { *os << p.name; }

const PointSet kSets[] = {
    {"region", 90, 8.0, 49.5, 1.0, 0, false},
    {"city", 70, 2.30, 48.83, 0.05, 0, false},
    {"country", 80, 5.0, 47.0, 8.0, 0, false},
    {"across_the_antimeridian", 60, 179.5, -17.5, 1.0, 0, false},
    {"near_the_pole", 60, 0.0, 88.0, 1.5, 0, false},
    {"with_twins", 60, 8.0, 49.5, 0.5, 8, false},
    {"on_a_meridian", 30, 8.0, 49.0, 1.0, 0, true},
};

Points make(const PointSet& s, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, s.span);
    Points p;
    p.has_coordinates = true;
    for (int i = 0; i < s.n; ++i) {
        double lon = s.on_a_meridian ? s.lon0 : s.lon0 + u(rng), lat = s.lat0 + u(rng);
        if (i >= s.n - s.twins) {
            lon = p.lon[i - s.n / 2];
            lat = p.lat[i - s.n / 2];
        }
        if (lon > 180) lon -= 360;
        p.id.push_back(1000 + 7 * i);  // ids unlike positions
        p.sup.push_back(0);
        p.taille.push_back(1);
        p.lon.push_back(lon);
        p.lat.push_back(lat);
    }
    return p;
}

double metres(const Points& p, int i, int j) { return netplan::geodesic_m(p.lon[i], p.lat[i], p.lon[j], p.lat[j]); }

Pair ids(const Points& p, int i, int j) { return {std::min(p.id[i], p.id[j]), std::max(p.id[i], p.id[j])}; }

std::set<Pair> pairs_of(const Links& l) {
    std::set<Pair> s;
    for (int i = 0; i < l.size(); ++i) s.insert({std::min(l.a[i], l.b[i]), std::max(l.a[i], l.b[i])});
    return s;
}

// Brute force: the edges of triangles whose circumcircle holds no other point, on the same plane;
// for points on one line, the pairs of neighbours along it. A point at the place of an earlier one
// is no site of its own: its edge is the one to the first point at its place.
std::set<Pair> brute_delaunay(const Points& all) {
    Points p;
    std::set<Pair> e;
    for (int i = 0; i < all.size(); ++i) {
        int first = -1;
        for (int j = 0; j < p.size() && first < 0; ++j)
            if (p.lon[j] == all.lon[i] && p.lat[j] == all.lat[i]) first = j;
        if (first >= 0) {
            e.insert({std::min(p.id[first], all.id[i]), std::max(p.id[first], all.id[i])});
            continue;
        }
        p.id.push_back(all.id[i]);
        p.lon.push_back(all.lon[i]);
        p.lat.push_back(all.lat[i]);
    }
    const netplan::PlanePoints q = netplan::project_locally(p.lon, p.lat);
    const int n = p.size();
    bool any_triangle = false;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k) {
                const double ax = q.x[i], ay = q.y[i], bx = q.x[j], by = q.y[j], cx = q.x[k], cy = q.y[k];
                const double orient = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
                const double scale = std::hypot(bx - ax, by - ay) * std::hypot(cx - ax, cy - ay);
                if (std::abs(orient) <= 1e-6 * scale) continue;  // collinear, to rounding
                bool empty = true;
                for (int m = 0; m < n && empty; ++m) {
                    if (m == i || m == j || m == k) continue;
                    const double dx = q.x[m], dy = q.y[m];
                    const double a1 = ax - dx, a2 = ay - dy, b1 = bx - dx, b2 = by - dy, c1 = cx - dx, c2 = cy - dy;
                    const double det = (a1 * a1 + a2 * a2) * (b1 * c2 - b2 * c1) -
                                       (b1 * b1 + b2 * b2) * (a1 * c2 - a2 * c1) +
                                       (c1 * c1 + c2 * c2) * (a1 * b2 - a2 * b1);
                    empty = (orient > 0 ? det : -det) <= 0;
                }
                if (!empty) continue;
                any_triangle = true;
                e.insert(ids(p, i, j));
                e.insert(ids(p, j, k));
                e.insert(ids(p, i, k));
            }
    if (!any_triangle) {  // all on one line: neighbours in order along it
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i) order[i] = i;
        // Along the line: by the coordinate that spreads more (the other is rounding noise).
        const auto [xl, xh] = std::minmax_element(q.x.begin(), q.x.end());
        const auto [yl, yh] = std::minmax_element(q.y.begin(), q.y.end());
        const std::vector<double>& along = *xh - *xl >= *yh - *yl ? q.x : q.y;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return along[a] < along[b]; });
        for (int k = 1; k < n; ++k)
            if (q.x[order[k]] != q.x[order[k - 1]] || q.y[order[k]] != q.y[order[k - 1]]) e.insert(ids(p, order[k - 1], order[k]));
    }
    return e;
}

// Brute force: the pairs that are surely among a point's k nearest by geodesic length: nearer than
// its (k+1)-th nearest by more than one part in a million (the chord ranking's leeway).
std::set<Pair> brute_nearest(const Points& p, int k) {
    std::set<Pair> e;
    for (int i = 0; i < p.size(); ++i) {
        std::vector<std::pair<double, int>> d;
        for (int j = 0; j < p.size(); ++j)
            if (j != i) d.push_back({metres(p, i, j), j});
        std::sort(d.begin(), d.end());
        const double bound = static_cast<size_t>(k) < d.size() ? d[k].first * (1 - 1e-6) : std::numeric_limits<double>::infinity();
        for (int r = 0; r < k && r < static_cast<int>(d.size()); ++r)
            if (d[r].first < bound) e.insert(ids(p, i, d[r].second));
    }
    return e;
}

// Prim's algorithm on the complete graph of geodesic lengths: the tree's total in km.
double complete_mst_km(const Points& p) {
    const int n = p.size();
    std::vector<double> best(n, std::numeric_limits<double>::infinity());
    std::vector<bool> in(n, false);
    best[0] = 0;
    double total = 0;
    for (int step = 0; step < n; ++step) {
        int u = -1;
        for (int i = 0; i < n; ++i)
            if (!in[i] && (u < 0 || best[i] < best[u])) u = i;
        in[u] = true;
        total += best[u];
        for (int v = 0; v < n; ++v)
            if (!in[v]) best[v] = std::min(best[v], metres(p, u, v));
    }
    return total / 1000.0;
}

// Kruskal (netstage1) over the candidates: the tree's total cost.
double kruskal_total(const Points& p, const Links& c) {
    std::vector<int> som = p.id, per = p.id, a = c.a, b = c.b;
    std::vector<double> w = c.cost;
    const int room = p.size();
    std::vector<int> r1(room, std::numeric_limits<int>::min()), r2(room);
    std::vector<double> rw(room);
    Kruskal(som.data(), per.data(), r1.data(), r2.data(), rw.data(), a.data(), b.data(), w.data(), p.size(), c.size());
    double total = 0;
    for (int i = 0; i < room && r1[i] != std::numeric_limits<int>::min(); ++i) total += rw[i];
    return total;
}

class Candidates : public ::testing::TestWithParam<PointSet> {};

TEST_P(Candidates, HoldDelaunayAndNearestPairsAndTheMinimumTree) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const Points p = make(GetParam(), seed);
        const Links c = netplan::make_candidates(p, {}, {});
        const std::set<Pair> got = pairs_of(c);
        EXPECT_EQ(got.size(), static_cast<size_t>(c.size())) << "a pair given twice, seed " << seed;
        for (const Pair& e : brute_delaunay(p)) EXPECT_TRUE(got.count(e)) << "Delaunay " << e.first << "-" << e.second << ", seed " << seed;
        for (const Pair& e : brute_nearest(p, 6)) EXPECT_TRUE(got.count(e)) << "nearest " << e.first << "-" << e.second << ", seed " << seed;
        for (int i = 0; i < c.size(); ++i) EXPECT_NE(c.a[i], c.b[i]);

        // Delaunay alone (no nearest points) already holds the cheapest tree.
        netplan::CandidateOptions delaunay_only;
        delaunay_only.neighbours = 0;
        EXPECT_NEAR(kruskal_total(p, netplan::make_candidates(p, {}, delaunay_only)), complete_mst_km(p), 1e-9)
            << "seed " << seed;
        EXPECT_NEAR(kruskal_total(p, c), complete_mst_km(p), 1e-9) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(RandomSets, Candidates, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

// --max-km leaves out exactly the longer pairs; cost = fixed + per_km x km; built pairs are no
// candidates; fewer points than K give every pair.
TEST(Candidates, LimitCostAndBuiltLinks) {
    const Points p = make(kSets[0], 7);
    const Links all = netplan::make_candidates(p, {}, {});
    netplan::CandidateOptions o;
    o.max_km = 8.0;
    o.cost_fixed = 2.5;
    o.cost_per_km = 3.0;
    const Links limited = netplan::make_candidates(p, {}, o);
    std::set<Pair> expected;
    for (int i = 0; i < all.size(); ++i)
        if (all.cost[i] <= 8.0) expected.insert({all.a[i], all.b[i]});
    EXPECT_EQ(pairs_of(limited), expected);
    EXPECT_LT(expected.size(), static_cast<size_t>(all.size()));
    for (int i = 0; i < limited.size(); ++i) {
        const auto at = [&](int id) { return static_cast<int>(std::find(p.id.begin(), p.id.end(), id) - p.id.begin()); };
        const double km = metres(p, at(limited.a[i]), at(limited.b[i])) / 1000.0;
        EXPECT_LE(km, 8.0);
        EXPECT_NEAR(limited.cost[i], 2.5 + 3.0 * km, 1e-9);
    }

    Links built;
    built.add(all.b[0], all.a[0], 1.0);  // either direction
    built.add(all.a[5], all.b[5], 1.0);
    const std::set<Pair> without = pairs_of(netplan::make_candidates(p, built, {}));
    EXPECT_EQ(without.size(), static_cast<size_t>(all.size()) - 2);
    EXPECT_FALSE(without.count({all.a[0], all.b[0]}));
    EXPECT_FALSE(without.count({all.a[5], all.b[5]}));

    const Points three = make({"three", 3, 8, 50, 0.1, 0, false}, 1);
    EXPECT_EQ(netplan::make_candidates(three, {}, {}).size(), 3);
    const Points one = make({"one", 1, 8, 50, 0.1, 0, false}, 1);
    EXPECT_EQ(netplan::make_candidates(one, {}, {}).size(), 0);
}

// A grid (equal distances everywhere, four points on each cell's circle), points repeated at its
// nodes and points at random: the same rows, in the same order, with the same costs, whatever the
// number of threads, with and without built links and a length limit.
TEST(Candidates, TheSameLinksOnAnyNumberOfThreads) {
    Points p;
    p.has_coordinates = true;
    auto add = [&](double lon, double lat) {
        p.id.push_back(5 + 3 * p.size());
        p.sup.push_back(0);
        p.taille.push_back(1);
        p.lon.push_back(lon);
        p.lat.push_back(lat);
    };
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) add(8.0 + 0.01 * i, 49.0 + 0.01 * j);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> node(0, 1599);
    for (int r = 0; r < 600; ++r) {
        const int at = node(rng);
        add(p.lon[at], p.lat[at]);
    }
    std::uniform_real_distribution<double> u(0.0, 0.4);
    for (int r = 0; r < 1800; ++r) add(8.0 + u(rng), 49.0 + u(rng));

    netplan::CandidateOptions limited;
    limited.max_km = 1.0;
    limited.cost_fixed = 3.0;
    limited.cost_per_km = 0.5;
    netplan::CandidateOptions many;
    many.neighbours = 64;
    Links built;
    built.add(p.id[0], p.id[1], 1.0);
    built.add(p.id[1641], p.id[40], 1.0);
    const struct {
        const char* name;
        netplan::CandidateOptions o;
        const Links* built;
    } cases[] = {{"defaults", {}, nullptr}, {"limited", limited, &built}, {"64 neighbours", many, nullptr}};
    for (const auto& c : cases) {
        netplan::CandidateOptions o = c.o;
        o.threads = 1;
        const Links one = netplan::make_candidates(p, c.built ? *c.built : Links{}, o);
        ASSERT_GT(one.size(), p.size()) << c.name;
        for (unsigned threads : {2u, 3u, 8u, 15u, 64u}) {
            o.threads = threads;
            const Links more = netplan::make_candidates(p, c.built ? *c.built : Links{}, o);
            EXPECT_EQ(more.a, one.a) << c.name << ", " << threads << " threads";
            EXPECT_EQ(more.b, one.b) << c.name << ", " << threads << " threads";
            EXPECT_EQ(more.cost, one.cost) << c.name << ", " << threads << " threads";  // bit for bit
        }
        o.threads = 0;
        EXPECT_EQ(netplan::make_candidates(p, c.built ? *c.built : Links{}, o).cost, one.cost) << c.name;
    }
}

// Every core that the process may run on takes a slice of a long loop; a CPU affinity (taskset)
// limits them.
TEST(Candidates, ThreadsOnEveryAvailableCore) {
    auto slices = [] {
        std::vector<char> used(size_t{1} << 22, 0);
        int count = 0;
        std::mutex m;
        netplan::parallel_for(used.size(), 0, [&](size_t, size_t) {
            std::lock_guard<std::mutex> lock(m);
            ++count;
        });
        return count;
    };
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int cores = std::min<int>(CPU_COUNT(&all), static_cast<int>(std::thread::hardware_concurrency()));
    EXPECT_EQ(slices(), cores);
    if (cores < 2) GTEST_SKIP() << "one core";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int c = 0, set = 0; c < CPU_SETSIZE && set < 2; ++c)
        if (CPU_ISSET(c, &all)) CPU_SET(c, &two), ++set;
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    const int limited = slices();
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(limited, 2);
}

}  // namespace
