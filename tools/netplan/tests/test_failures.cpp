// The single-failure analysis against brute force (each element removed in turn and the network
// searched again), the main loop it measures from, the link loads, the exact volume sums, the
// checks of its input and failures.csv.
#include "failures/blocks.h"
#include "failures/failures_csv.h"
#include "failures/link_loads.h"
#include "failures/network_columns.h"
#include "failures/single_failures.h"
#include "failures/volume_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <unordered_map>
#include <tuple>
#include <vector>

namespace {

using namespace netplan::failures;

// A network held in columns, with the view over them.
struct Net {
    std::vector<int> id, sup, taille, a, b, origin, destination;
    std::vector<double> volume;
    std::vector<std::int64_t> route_start;
    std::vector<int> route_links;
    std::vector<std::int64_t> group_start;
    std::vector<int> group_links;
    NetworkView view() const {
        return {id, sup, taille, a, b, origin, destination, volume, route_start, route_links, group_start, group_links};
    }
    int n() const { return static_cast<int>(id.size()); }
    int m() const { return static_cast<int>(a.size()); }
    int q() const { return static_cast<int>(origin.size()); }
    double vol(int d) const { return volume.empty() ? 1.0 : volume[d]; }
    void add_points(int count) {
        for (int i = 0; i < count; ++i) id.push_back(100 + n()), sup.push_back(0), taille.push_back(1);
    }
    void link(int x, int y) { a.push_back(x), b.push_back(y); }
    void demand(int o, int t) { origin.push_back(o), destination.push_back(t); }
};

// ---- Brute force: the definitions searched directly ---------------------------------------------

// Component labels with one link or one point taken out (-1 for none); -1 at the point taken out.
std::vector<int> components(const Net& g, int no_link, int no_point) {
    std::vector<int> label(g.n(), -1);
    int count = 0;
    for (int s = 0; s < g.n(); ++s) {
        if (s == no_point || label[s] >= 0) continue;
        std::vector<int> todo{s};
        label[s] = count;
        while (!todo.empty()) {
            const int v = todo.back();
            todo.pop_back();
            for (int e = 0; e < g.m(); ++e) {
                if (e == no_link || g.a[e] == no_point || g.b[e] == no_point) continue;
                for (auto [x, y] : {std::pair{g.a[e], g.b[e]}, std::pair{g.b[e], g.a[e]}})
                    if (x == v && label[y] < 0) label[y] = count, todo.push_back(y);
            }
        }
        ++count;
    }
    return label;
}

// Each part's main loop as main_loop.h defines it, blocks found from their definition: two links
// are in one block when no single point's loss separates them.
std::vector<std::vector<int>> brute_main_loops(const Net& g, const std::vector<int>& part) {
    const int n = g.n(), m = g.m();
    std::vector<std::vector<int>> without(n);
    for (int x = 0; x < n; ++x) without[x] = components(g, -1, x);
    const auto same_block = [&](int e, int f) {
        if (part[g.a[e]] != part[g.a[f]]) return false;
        for (int x = 0; x < n; ++x) {
            const int u = g.a[e] != x ? g.a[e] : g.b[e], w = g.a[f] != x ? g.a[f] : g.b[f];
            if (without[x][u] != without[x][w]) return false;
        }
        return true;
    };
    std::vector<int> block(m, -1);
    for (int e = 0; e < m; ++e) {
        if (g.a[e] == g.b[e]) continue;
        for (int f = 0; f <= e && block[e] < 0; ++f)
            if (g.a[f] != g.b[f] && same_block(e, f)) block[e] = f;
    }
    int parts = 0;
    for (int p : part) parts = std::max(parts, p + 1);
    std::vector<std::vector<int>> loop(parts);
    std::vector<std::tuple<int, int, std::int64_t, int>> best(parts, {-1, -1, -1, 0});
    for (int k = 0; k < m; ++k) {
        std::vector<int> pts;
        int links = 0;
        for (int e = 0; e < m; ++e) {
            if (block[e] != k) continue;
            ++links;
            for (int v : {g.a[e], g.b[e]})
                if (std::find(pts.begin(), pts.end(), v) == pts.end()) pts.push_back(v);
        }
        if (links < 2) continue;
        int hubs = 0;
        std::int64_t taille = 0;
        for (int v : pts) hubs += g.sup[v], taille += g.taille[v];
        const int lowest = *std::min_element(pts.begin(), pts.end());
        const std::tuple<int, int, std::int64_t, int> r{hubs, static_cast<int>(pts.size()), taille, -lowest};
        if (r > best[part[lowest]]) best[part[lowest]] = r, loop[part[lowest]] = pts;
    }
    for (int p = 0; p < parts; ++p) {
        if (!loop[p].empty()) continue;
        int anchor = -1;
        for (int v = 0; v < n; ++v)
            if (part[v] == p && (anchor < 0 || std::pair(g.sup[v], g.taille[v]) > std::pair(g.sup[anchor], g.taille[anchor])))
                anchor = v;
        loop[p] = {anchor};
    }
    return loop;
}

struct Brute {
    std::vector<char> on_main_loop;
    std::vector<Impact> link_cut, point_loss;
    std::vector<char> survives_link_cut, survives_point_loss;
    Protected against_link_cut, against_point_loss;
};

Brute brute(const Net& g) {
    const int n = g.n(), m = g.m(), q = g.q();
    const std::vector<int> part = components(g, -1, -1);
    const auto loops = brute_main_loops(g, part);
    Brute r;
    r.on_main_loop.assign(n, 0);
    for (const auto& l : loops)
        for (int v : l) r.on_main_loop[v] = 1;
    std::vector<char> cut_by_link(n, 0), cut_by_point(n, 0);
    r.survives_link_cut.assign(q, 1);
    r.survives_point_loss.assign(q, 1);
    for (int d = 0; d < q; ++d)
        if (g.origin[d] != g.destination[d] && part[g.origin[d]] != part[g.destination[d]])
            r.survives_link_cut[d] = r.survives_point_loss[d] = 0;
    // The impact of the network with one link or one point taken out.
    const auto measure = [&](int no_link, int no_point, std::vector<char>& cut_off, std::vector<char>& survives) {
        const std::vector<int> now = components(g, no_link, no_point);
        Impact i;
        for (int v = 0; v < n; ++v) {
            if (v == no_point) continue;
            bool joined = false;
            for (int w : loops[part[v]]) joined = joined || (w != no_point && now[w] == now[v]);
            if (joined) continue;
            cut_off[v] = 1;
            ++i.points;
            i.hubs += g.sup[v];
            i.taille += g.taille[v];
        }
        for (int d = 0; d < q; ++d) {
            const int o = g.origin[d], t = g.destination[d];
            if (o == t || o == no_point || t == no_point || part[o] != part[t] || now[o] == now[t]) continue;
            survives[d] = 0;
            ++i.demands;
            i.volume += g.vol(d);
        }
        return i;
    };
    for (int e = 0; e < m; ++e) r.link_cut.push_back(measure(e, -1, cut_by_link, r.survives_link_cut));
    for (int x = 0; x < n; ++x) r.point_loss.push_back(measure(-1, x, cut_by_point, r.survives_point_loss));
    for (int v = 0; v < n; ++v) {
        r.against_link_cut.points += !cut_by_link[v];
        r.against_link_cut.hubs += !cut_by_link[v] && g.sup[v];
        r.against_point_loss.points += !cut_by_point[v];
        r.against_point_loss.hubs += !cut_by_point[v] && g.sup[v];
    }
    for (int d = 0; d < q; ++d) {
        r.against_link_cut.volume += r.survives_link_cut[d] ? g.vol(d) : 0;
        r.against_point_loss.volume += r.survives_point_loss[d] ? g.vol(d) : 0;
    }
    return r;
}

// A small random network: several parts and isolated points, parallel links, a few links from a
// point to itself, hubs in some parts only, demands from a point to itself.
Net random_net(unsigned seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Net g;
    g.add_points(pick(1, 10));
    for (int v = 0; v < g.n(); ++v) g.sup[v] = pick(0, 3) == 0, g.taille[v] = pick(0, 9);
    const int links = pick(0, 2 * g.n());
    for (int i = 0; i < links; ++i) {
        const int kind = pick(0, 19);
        if (kind < 3 && g.m() > 0) {
            const int e = pick(0, g.m() - 1);
            g.link(g.b[e], g.a[e]);  // parallel to an earlier link
        } else if (kind == 3) {
            const int v = pick(0, g.n() - 1);
            g.link(v, v);
        } else {
            g.link(pick(0, g.n() - 1), pick(0, g.n() - 1));
            if (g.a.back() == g.b.back()) g.a.pop_back(), g.b.pop_back();
        }
    }
    const int demands = pick(0, 8);
    const bool volumes = pick(0, 1);
    const double sizes[] = {0, 0.1, 0.2, 1, 2.5, 3};
    for (int d = 0; d < demands; ++d) {
        const int o = pick(0, g.n() - 1);
        g.demand(o, pick(0, 5) == 0 ? o : pick(0, g.n() - 1));
        if (volumes) g.volume.push_back(sizes[pick(0, 5)]);
    }
    return g;
}

void expect_impact(const Impact& got, const Impact& want, const std::string& where) {
    EXPECT_EQ(got.points, want.points) << where;
    EXPECT_EQ(got.hubs, want.hubs) << where;
    EXPECT_EQ(got.taille, want.taille) << where;
    EXPECT_EQ(got.demands, want.demands) << where;
    EXPECT_NEAR(got.volume, want.volume, 1e-9) << where;
}

TEST(SingleFailures, EveryElementAsBruteForceFindsIt) {
    for (unsigned seed = 0; seed < 3000; ++seed) {
        const Net g = random_net(seed);
        const FailureAnalysis f = analyse_failures(g.view());
        const Brute want = brute(g);
        const std::string s = "seed " + std::to_string(seed);
        ASSERT_EQ(f.on_main_loop, want.on_main_loop) << s;
        for (int e = 0; e < g.m(); ++e) expect_impact(f.link_cut[e], want.link_cut[e], s + " link " + std::to_string(e));
        for (int x = 0; x < g.n(); ++x) expect_impact(f.point_loss[x], want.point_loss[x], s + " point " + std::to_string(x));
        EXPECT_EQ(f.survives_link_cut, want.survives_link_cut) << s;
        EXPECT_EQ(f.survives_point_loss, want.survives_point_loss) << s;
        for (auto [got, exp] : {std::pair{f.against_link_cut, want.against_link_cut},
                                std::pair{f.against_point_loss, want.against_point_loss}}) {
            EXPECT_EQ(got.points, exp.points) << s;
            EXPECT_EQ(got.hubs, exp.hubs) << s;
            EXPECT_NEAR(got.volume, exp.volume, 1e-9) << s;
        }
        if (::testing::Test::HasFailure()) break;
    }
}

// The articulation points and bridges that the analysis stands on, from their definitions.
TEST(Blocks, ArticulationPointsAndBridgesAsBruteForceFindsThem) {
    for (unsigned seed = 0; seed < 3000; ++seed) {
        const Net g = random_net(seed);
        const Blocks b = find_blocks(g.view());
        const std::vector<int> part = components(g, -1, -1);
        for (int x = 0; x < g.n(); ++x) {
            const std::vector<int> now = components(g, -1, x);
            int first = -1;
            bool separates = false;
            for (int v = 0; v < g.n(); ++v) {
                if (v == x || part[v] != part[x]) continue;
                if (first < 0) first = now[v];
                separates = separates || now[v] != first;
            }
            EXPECT_EQ(b.cut[x] != 0, separates) << "seed " << seed << " point " << x;
        }
        for (int e = 0; e < g.m(); ++e) {
            const std::vector<int> now = components(g, e, -1);
            EXPECT_EQ(b.bridge(e), now[g.a[e]] != now[g.b[e]]) << "seed " << seed << " link " << e;
        }
        if (::testing::Test::HasFailure()) break;
    }
}

// Longer trees and rings than the random cases reach: many articulation points on one path.
TEST(SingleFailures, LargerNetworksAsBruteForceFindsThem) {
    for (unsigned seed = 0; seed < 40; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Net g;
        g.add_points(40);
        for (int v = 1; v < g.n(); ++v) g.link(pick(0, v - 1), v);  // a random tree
        for (int i = pick(0, 12); i > 0; --i) g.link(pick(0, 39), pick(0, 39));
        for (int v = 0; v < g.n(); ++v) g.sup[v] = pick(0, 9) == 0, g.taille[v] = pick(0, 20);
        for (int d = 0; d < 30; ++d) g.demand(pick(0, 39), pick(0, 39)), g.volume.push_back(pick(0, 4));
        const FailureAnalysis f = analyse_failures(g.view());
        const Brute want = brute(g);
        const std::string s = "seed " + std::to_string(seed);
        for (int e = 0; e < g.m(); ++e) expect_impact(f.link_cut[e], want.link_cut[e], s + " link " + std::to_string(e));
        for (int x = 0; x < g.n(); ++x) expect_impact(f.point_loss[x], want.point_loss[x], s + " point " + std::to_string(x));
        EXPECT_EQ(f.survives_link_cut, want.survives_link_cut) << s;
        EXPECT_EQ(f.survives_point_loss, want.survives_point_loss) << s;
        if (::testing::Test::HasFailure()) break;
    }
}

// ---- Links cut together (a trench: every link along it at once) ---------------------------------

// Component labels with the flagged links taken out.
std::vector<int> components_without(const Net& g, const std::vector<char>& cut) {
    std::vector<int> label(g.n(), -1);
    int count = 0;
    for (int s = 0; s < g.n(); ++s) {
        if (label[s] >= 0) continue;
        std::vector<int> todo{s};
        label[s] = count;
        while (!todo.empty()) {
            const int v = todo.back();
            todo.pop_back();
            for (int e = 0; e < g.m(); ++e) {
                if (cut[e]) continue;
                for (auto [x, y] : {std::pair{g.a[e], g.b[e]}, std::pair{g.b[e], g.a[e]}})
                    if (x == v && label[y] < 0) label[y] = count, todo.push_back(y);
            }
        }
        ++count;
    }
    return label;
}

struct GroupBrute {
    std::vector<Impact> group_cut;
    std::vector<char> survives;
    Protected against;
};

// Each group's links taken out in turn; a point must stay joined to its main loop's root: the
// anchor, or the main loop's hub of most taille, else its point of most taille, the first.
GroupBrute brute_groups(const Net& g) {
    const int n = g.n(), q = g.q();
    const std::vector<int> part = components(g, -1, -1);
    const auto loops = brute_main_loops(g, part);
    std::vector<int> root;
    for (const auto& l : loops) {
        int r = l[0];
        for (int v : l)
            if (std::tuple(g.sup[v], g.taille[v], -v) > std::tuple(g.sup[r], g.taille[r], -r)) r = v;
        root.push_back(r);
    }
    GroupBrute r;
    r.survives.assign(q, 1);
    for (int d = 0; d < q; ++d)
        if (part[g.origin[d]] != part[g.destination[d]]) r.survives[d] = 0;
    std::vector<char> ever_cut(n, 0);
    for (size_t k = 0; k + 1 < g.group_start.size(); ++k) {
        std::vector<char> cut(g.m(), 0);
        for (auto i = g.group_start[k]; i < g.group_start[k + 1]; ++i) cut[g.group_links[i]] = 1;
        const std::vector<int> now = components_without(g, cut);
        Impact i;
        for (int v = 0; v < n; ++v) {
            if (now[v] == now[root[part[v]]]) continue;
            ever_cut[v] = 1;
            ++i.points, i.hubs += g.sup[v], i.taille += g.taille[v];
        }
        for (int d = 0; d < q; ++d) {
            const int o = g.origin[d], t = g.destination[d];
            if (part[o] != part[t] || now[o] == now[t]) continue;
            r.survives[d] = 0;
            ++i.demands, i.volume += g.vol(d);
        }
        r.group_cut.push_back(i);
    }
    for (int v = 0; v < n; ++v) r.against.points += !ever_cut[v], r.against.hubs += !ever_cut[v] && g.sup[v];
    for (int d = 0; d < q; ++d) r.against.volume += r.survives[d] ? g.vol(d) : 0;
    return r;
}

// Random groups over g's links: some empty, links listed twice, links in several groups.
void add_groups(Net& g, std::mt19937& rng, int most) {
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    g.group_start = {0};
    for (int k = pick(0, 8); k > 0; --k) {
        if (g.m() > 0)
            for (int i = pick(0, most); i > 0; --i) g.group_links.push_back(pick(0, g.m() - 1));
        g.group_start.push_back(static_cast<std::int64_t>(g.group_links.size()));
    }
}

void expect_groups_as_brute_force(const Net& g, const std::string& s) {
    const FailureAnalysis f = analyse_failures(g.view());
    const GroupBrute want = brute_groups(g);
    ASSERT_EQ(f.group_cut.size(), want.group_cut.size()) << s;
    for (size_t k = 0; k < want.group_cut.size(); ++k) expect_impact(f.group_cut[k], want.group_cut[k], s + " group " + std::to_string(k));
    for (const Impact& i : f.link_cut) EXPECT_FALSE(i.cuts_anything()) << s;
    EXPECT_EQ(f.survives_link_cut, want.survives) << s;
    EXPECT_EQ(f.against_link_cut.points, want.against.points) << s;
    EXPECT_EQ(f.against_link_cut.hubs, want.against.hubs) << s;
    EXPECT_NEAR(f.against_link_cut.volume, want.against.volume, 1e-9) << s;
    // Point losses are the same whatever fails together.
    Net alone = g;
    alone.group_start.clear(), alone.group_links.clear();
    const FailureAnalysis a = analyse_failures(alone.view());
    for (int x = 0; x < g.n(); ++x) expect_impact(f.point_loss[x], a.point_loss[x], s + " point " + std::to_string(x));
    EXPECT_EQ(f.survives_point_loss, a.survives_point_loss) << s;
}

TEST(GroupCuts, EveryGroupAsBruteForceFindsIt) {
    for (unsigned seed = 0; seed < 3000; ++seed) {
        Net g = random_net(seed);
        std::mt19937 rng(seed + 7);
        add_groups(g, rng, 4);
        expect_groups_as_brute_force(g, "seed " + std::to_string(seed));
        if (::testing::Test::HasFailure()) break;
    }
}

// Two trees (points 30 .. 39 apart) with extra links; groups holding links of one cycle, of nested
// subtrees and of both parts at once.
TEST(GroupCuts, LargerNetworksAsBruteForceFindsThem) {
    for (unsigned seed = 0; seed < 60; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Net g;
        g.add_points(40);
        for (int v = 1; v < 40; ++v)
            if (v != 30) g.link(pick(v > 30 ? 30 : 0, v - 1), v);
        for (int i = pick(0, 12); i > 0; --i) g.link(pick(0, 39), pick(0, 39));
        for (int v = 0; v < g.n(); ++v) g.sup[v] = pick(0, 9) == 0, g.taille[v] = pick(0, 20);
        for (int d = 0; d < 30; ++d) g.demand(pick(0, 39), pick(0, 39)), g.volume.push_back(pick(0, 4) * 0.5);
        add_groups(g, rng, 8);
        expect_groups_as_brute_force(g, "seed " + std::to_string(seed));
        if (::testing::Test::HasFailure()) break;
    }
}

// A trench holding thousands of links, settled by a search rather than by its fragments, beside
// small ones settled by fragments: a hub with 3,000 leaves, every other leaf also on a ring.
TEST(GroupCuts, ATrenchOfThousandsOfLinks) {
    const int leaves = 3000;
    Net g;
    g.add_points(leaves + 1);
    g.sup[0] = 1;
    for (int v = 1; v <= leaves; ++v) g.link(0, v);
    for (int v = 2; v + 2 <= leaves; v += 2) g.link(v, v + 2);  // a chain over the even leaves
    g.link(leaves, 0);                                         // closed back to the hub
    g.demand(1, 2), g.demand(2, 4), g.demand(3, 0);
    g.group_start = {0};
    for (int v = 1; v <= leaves; ++v) g.group_links.push_back(v - 1);  // every link from the hub
    g.group_start.push_back(static_cast<std::int64_t>(g.group_links.size()));
    g.group_links.push_back(0), g.group_links.push_back(2);  // the links to leaves 1 and 3
    g.group_start.push_back(static_cast<std::int64_t>(g.group_links.size()));
    const FailureAnalysis f = analyse_failures(g.view());
    // The chain and its closing link keep the even leaves; the odd ones are cut off.
    expect_impact(f.group_cut[0], {leaves / 2, 0, leaves / 2, 2, 2.0}, "every link from the hub");
    expect_impact(f.group_cut[1], {2, 0, 2, 2, 2.0}, "the links to leaves 1 and 3");
    EXPECT_EQ(f.survives_link_cut, (std::vector<char>{0, 1, 0}));
    EXPECT_EQ(f.against_link_cut.points, 1 + leaves / 2);
}

// A ring whose two links share a trench: no single link cut takes a point down, the trench does.
TEST(GroupCuts, RingThroughOneTrenchTwice) {
    Net g;
    g.add_points(4);
    for (auto [x, y] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 0}}) g.link(x, y);
    g.sup[0] = 1;
    g.demand(0, 2), g.demand(1, 2);
    g.group_start = {0, 2, 3};
    g.group_links = {0, 3, 1};  // trench 0 holds both links at the hub
    const FailureAnalysis f = analyse_failures(g.view());
    EXPECT_EQ(f.group_cut[0].points, 3);
    EXPECT_EQ(f.group_cut[0].demands, 1);
    EXPECT_FALSE(f.group_cut[1].cuts_anything());
    EXPECT_EQ(f.survives_link_cut, (std::vector<char>{0, 1}));
    EXPECT_EQ(f.against_link_cut.points, 1);
}

// The main loop an operator would point at, in the cases where the rule decides.
TEST(MainLoop, ChosenByHubsThenPointsThenTaille) {
    struct Case {
        const char* name;
        int n;
        std::vector<std::pair<int, int>> links;
        std::vector<int> hubs, big;  // big: taille 10 instead of 1
        std::vector<int> want;       // the points on a main loop
    };
    const std::vector<Case> cases = {
        {"the ring with the hub beats a larger ring", 7, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 3}},
         {1}, {}, {0, 1, 2}},
        {"no hub: the larger ring", 7, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 3}}, {}, {}, {3, 4, 5, 6}},
        {"equal rings: more taille", 5, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 2}}, {}, {4}, {2, 3, 4}},
        {"equal rings, equal taille: the lowest point", 5, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 2}}, {}, {}, {0, 1, 2}},
        {"two parallel links are a loop", 3, {{0, 1}, {1, 0}, {1, 2}}, {}, {}, {0, 1}},
        {"a tree: its hub", 4, {{0, 1}, {1, 2}, {2, 3}}, {2}, {}, {2}},
        {"a tree without hubs: its point of most taille", 4, {{0, 1}, {1, 2}, {2, 3}}, {}, {3}, {3}},
        {"lone points are their own", 2, {}, {}, {}, {0, 1}},
    };
    for (const Case& c : cases) {
        Net g;
        g.add_points(c.n);
        for (auto [x, y] : c.links) g.link(x, y);
        for (int h : c.hubs) g.sup[h] = 1;
        for (int v : c.big) g.taille[v] = 10;
        const FailureAnalysis f = analyse_failures(g.view());
        std::vector<int> on;
        for (int v = 0; v < c.n; ++v)
            if (f.on_main_loop[v]) on.push_back(v);
        EXPECT_EQ(on, c.want) << c.name;
    }
}

// Losing the shared point of two rings cuts the ring without the hub off, though no link cut does.
TEST(SingleFailures, FigureEightOnOnePoint) {
    Net g;
    g.add_points(5);
    for (auto [x, y] : {std::pair{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 2}}) g.link(x, y);
    g.sup[0] = 1;
    g.demand(0, 4), g.demand(3, 4), g.demand(2, 4);
    const FailureAnalysis f = analyse_failures(g.view());
    for (const Impact& i : f.link_cut) EXPECT_FALSE(i.cuts_anything());
    EXPECT_EQ(f.point_loss[2].points, 2);
    EXPECT_EQ(f.point_loss[2].demands, 1);  // 0-4; 3-4 keeps its link, 2-4 ends at the lost point
    EXPECT_EQ(f.survives_point_loss, (std::vector<char>{0, 1, 1}));
    EXPECT_EQ(f.survives_link_cut, (std::vector<char>{1, 1, 1}));
    EXPECT_EQ(f.against_point_loss.points, 3);
    EXPECT_EQ(f.against_link_cut.points, 5);
}

// A tree's street junctions (the points after the counted ones) join and fail as any point, but
// count in no figure: a ring 0-1-2-0 with a branch 1-4(junction)-3 and 4-5(junction).
TEST(SingleFailures, JunctionsAfterTheCountedPointsCountAsNoPoint) {
    Net g;
    g.add_points(6);
    for (auto [x, y] : {std::pair{0, 1}, {1, 2}, {2, 0}, {1, 4}, {4, 3}, {4, 5}}) g.link(x, y);
    g.sup[0] = 1;
    g.demand(3, 0);
    for (const bool by_trench : {false, true}) {
        SCOPED_TRACE(by_trench ? "the branch one trench" : "each link cut alone");
        std::vector<std::int64_t> start{0};
        std::vector<int> along;
        if (by_trench) {
            for (int e = 0; e < 3; ++e) along.push_back(e), start.push_back(static_cast<std::int64_t>(along.size()));
            along.insert(along.end(), {3, 4, 5}), start.push_back(static_cast<std::int64_t>(along.size()));
        }
        NetworkView v = g.view();
        v.group_start = start.size() > 1 ? std::span<const std::int64_t>(start) : std::span<const std::int64_t>();
        v.group_links = along;
        v.counted = 4;
        const FailureAnalysis f = analyse_failures(v);
        const Impact& branch = by_trench ? f.group_cut[3] : f.link_cut[3];
        EXPECT_EQ(branch.points, 1);  // site 3 alone: junctions 4 and 5 go with it uncounted
        EXPECT_EQ(branch.demands, 1);
        EXPECT_EQ(f.point_loss[4].points, 1);
        EXPECT_EQ(f.point_loss[1].points, 1);
        EXPECT_EQ(f.points, 4);
        EXPECT_EQ(f.against_link_cut.points, 3);
        EXPECT_EQ(f.against_point_loss.points, 3);
    }
}

// Chains and stars far longer than any call stack: nothing recurses on the input's depth.
TEST(SingleFailures, LongChainAndWideStar) {
    const int n = 300000;
    Net g;
    g.add_points(n);
    for (int v = 1; v < n; ++v) g.link(v - 1, v);
    g.link(n - 1, n / 2);  // the far half is a loop
    g.demand(0, n - 1);
    const FailureAnalysis f = analyse_failures(g.view());
    EXPECT_EQ(f.link_cut[0].points, 1);
    EXPECT_EQ(f.link_cut[n / 2 - 1].points, n / 2);
    EXPECT_EQ(f.link_cut[n / 2 - 1].demands, 1);
    EXPECT_EQ(f.point_loss[1].points, 1);
    EXPECT_EQ(f.against_link_cut.points, n - n / 2);

    Net star;
    star.add_points(n);
    star.sup[0] = 1;
    for (int v = 1; v < n; ++v) star.link(0, v);
    const FailureAnalysis s = analyse_failures(star.view());
    EXPECT_EQ(s.point_loss[0].points, n - 1);
    EXPECT_EQ(s.against_point_loss.points, 1);
}

TEST(NetworkView, RefusedWithThePlace) {
    struct Case {
        const char* name;
        void (*spoil)(Net&);
        const char* message;
    };
    const std::vector<Case> cases = {
        {"link end", [](Net& g) { g.b[1] = 7; }, "link 1: end 7 is not a point position (0 to 2)"},
        {"negative end", [](Net& g) { g.a[0] = -1; }, "link 0: end -1 is not a point position (0 to 2)"},
        {"origin", [](Net& g) { g.origin[0] = 3; }, "demand 0: origin 3 is not a point position (0 to 2)"},
        {"volume", [](Net& g) { g.volume[0] = -1; }, "demand 0: volume -1 is not a finite number of 0 or more"},
        {"NaN volume", [](Net& g) { g.volume[0] = std::numeric_limits<double>::quiet_NaN(); },
         "demand 0: volume nan is not a finite number of 0 or more"},
        {"infinite volume", [](Net& g) { g.volume[1] = std::numeric_limits<double>::infinity(); },
         "demand 1: volume inf is not a finite number of 0 or more"},
        {"volume count", [](Net& g) { g.volume.push_back(1); }, "demands: volume must have one entry per demand, or none"},
        {"sup", [](Net& g) { g.sup[2] = 2; }, "point 2: sup 2 is not 0 or 1"},
        {"taille", [](Net& g) { g.taille[1] = -4; }, "point 1: taille -4 is not a whole number of 0 or more"},
        {"route link", [](Net& g) { g.route_links[0] = 2; }, "route of demand 0: link 2 is not a network link position (0 to 1)"},
        {"route offsets", [](Net& g) { g.route_start.pop_back(); }, "routes: route_start must hold one offset per demand and one more"},
        {"falling offsets", [](Net& g) { g.route_start = {0, 2, 1}; g.route_links = {0}; }, "routes: route_start falls at demand 1"},
        {"offsets past the links", [](Net& g) { g.route_start = {0, 1, 3}; }, "routes: route_start must end at route_links' size"},
        {"links without offsets", [](Net& g) { g.route_start.clear(); }, "routes: route_links given without route_start"},
        {"group link", [](Net& g) { g.group_start = {0, 1}; g.group_links = {5}; }, "group 0: link 5 is not a network link position (0 to 1)"},
        {"falling group offsets", [](Net& g) { g.group_start = {0, 1, 0}; g.group_links = {0}; }, "groups: group_start falls at group 1"},
        {"group offsets past the links", [](Net& g) { g.group_start = {0, 2}; g.group_links = {0}; }, "groups: group_start must end at group_links' size"},
        {"group links without offsets", [](Net& g) { g.group_links = {0}; }, "groups: group_links given without group_start"},
    };
    for (const Case& c : cases) {
        Net g;
        g.add_points(3);
        g.link(0, 1), g.link(1, 2);
        g.demand(0, 2), g.demand(1, 1);
        g.volume = {1, 2};
        g.route_start = {0, 2, 2};
        g.route_links = {0, 1};
        ASSERT_NO_THROW(analyse_failures(g.view())) << c.name;
        c.spoil(g);
        try {
            analyse_failures(g.view());
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
        EXPECT_THROW(link_loads(g.view()), std::invalid_argument) << c.name;
    }
}

TEST(VolumeScale, ExactDecimalSums) {
    const std::vector<double> v = {0.1, 0.2, 656.31};
    const VolumeScale s = VolumeScale::of(v);
    EXPECT_EQ(s.decimals(), 2);
    EXPECT_EQ(s.value(s.units(0.1) + s.units(0.2)), 0.3);
    EXPECT_EQ(s.value(s.units(656.31) + s.units(0.1) + s.units(0.2)), 656.61);
    EXPECT_EQ(s.value(s.units(0.1) + s.units(0.2) - s.units(0.3)), 0.0);
    // Past 18 decimals, or past 10^36 units in all, the decimals are rounded half to even.
    const std::vector<double> tiny = {1e-30, 1};
    EXPECT_EQ(VolumeScale::of(tiny).decimals(), 18);
    EXPECT_EQ(VolumeScale::of(tiny).units(1e-30), 0);
    const std::vector<double> big = {1e34, 0.125, 0.375};
    const VolumeScale b = VolumeScale::of(big);
    EXPECT_EQ(b.decimals(), 2);
    EXPECT_EQ(b.units(0.125), 12);
    EXPECT_EQ(b.units(0.375), 38);
    const std::vector<double> huge = {1e36, 1e36};
    EXPECT_THROW(VolumeScale::of(huge), std::invalid_argument);
    const std::vector<double> halves = {1e30, 2.5e-6, 3.5e-6};  // 6 decimals: ties to even
    const VolumeScale h = VolumeScale::of(halves);
    EXPECT_EQ(h.units(2.5e-6), 2);
    EXPECT_EQ(h.units(3.5e-6), 4);
}

TEST(LinkLoads, SumsOfTheDemandsOnEachLink) {
    Net g;
    g.add_points(4);
    g.link(0, 1), g.link(1, 2), g.link(2, 3), g.link(3, 0);
    g.demand(0, 2), g.demand(0, 1), g.demand(3, 3), g.demand(1, 3);
    g.volume = {0.1, 0.2, 5, 0};
    g.route_start = {0, 2, 4, 4, 6};
    g.route_links = {0, 1, 0, 0, 1, 2};  // the second route names link 0 twice
    const std::vector<double> loads = link_loads(g.view());
    EXPECT_EQ(loads, (std::vector<double>{0.3, 0.1, 0, 0}));
    EXPECT_EQ(busiest_links(loads, 5), (std::vector<int>{0, 1}));
    EXPECT_EQ(busiest_links(loads, 1), (std::vector<int>{0}));
    EXPECT_EQ(busiest_links({2, 3, 3, 0}, 10), (std::vector<int>{1, 2, 0}));  // ties by position
    g.route_start.clear(), g.route_links.clear();
    EXPECT_EQ(link_loads(g.view()), (std::vector<double>(4, 0.0)));
}

TEST(FailuresCsv, WorstFirstOneRowPerElementThatCutsAnything) {
    // A hub ring 0-1-2 with a spur 2-3-4 and a lone point 5.
    Net g;
    g.add_points(6);
    for (auto [x, y] : {std::pair{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}}) g.link(x, y);
    g.sup[0] = 1;
    g.taille = {1, 1, 1, 7, 2, 1};
    g.demand(0, 4), g.demand(0, 3);
    g.volume = {1.5, 0.25};
    const FailureAnalysis f = analyse_failures(g.view());
    const std::vector<std::string> kind = {"built", "built", "loop", "tree", "tree"};
    EXPECT_EQ(failures_csv(f, g.view(), kind),
              "element,point,a,b,points_cut,hubs_cut,taille_cut,demands_cut,volume_cut\n"
              "tree,,102,103,2,0,9,2,1.75\n"
              "point,102,,,2,0,9,2,1.75\n"
              "tree,,103,104,1,0,2,1,1.5\n"
              "point,103,,,1,0,2,1,1.5\n");
    EXPECT_NE(failures_csv(f, g.view()).find("\nlink,,102,103,"), std::string::npos);
    EXPECT_THROW(failures_csv(f, g.view(), std::vector<std::string>{"tree"}), std::invalid_argument);
}

// netplan's tables by identifier become columns by position, each link keeping its kind.
TEST(NetworkColumns, LinksOfEachKindAndDemandsByPosition) {
    netplan::Points p;
    p.id = {10, 20, 30, 40};
    p.sup = {1, 0, 0, 0};
    p.taille = {1, 2, 3, 4};
    netplan::Links built, tree, loops;
    built.add(10, 20, 1);
    tree.add(20, 30, 1), tree.add(30, 40, 1);
    loops.add(30, 10, 1);
    netplan::Demands d;
    d.origin = {10, 40};
    d.destination = {40, 40};
    const std::vector<LinkKind> kinds = {{"built", &built}, {"tree", &tree}, {"loop", &loops}};
    const NetworkColumns c = network_columns(p, kinds, d);
    EXPECT_EQ(c.link_a, (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(c.link_b, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(c.link_kind, (std::vector<std::string>{"built", "tree", "tree", "loop"}));
    EXPECT_EQ(c.origin, (std::vector<int>{0, 3}));
    EXPECT_EQ(c.destination, (std::vector<int>{3, 3}));
    const FailureAnalysis f = analyse_failures(c.view());
    EXPECT_EQ(failures_csv(f, c.view(), c.link_kind),
              "element,point,a,b,points_cut,hubs_cut,taille_cut,demands_cut,volume_cut\n"
              "tree,,30,40,1,0,4,1,1\n"
              "point,30,,,1,0,4,1,1\n");

    tree.add(30, 50, 1);
    try {
        network_columns(p, kinds, d);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "tree link 2: point 50 is not one of the points");
    }
    tree.a.pop_back(), tree.b.pop_back(), tree.cost.pop_back();
    d.destination[0] = 60;
    EXPECT_THROW(network_columns(p, kinds, d), std::invalid_argument);
}

}  // namespace

namespace {

// Both ways of finding a position (flat over a dense range, hashed over a sparse one) against
// the first point of each id, from the points and from an index already made.
TEST(PointPositions, FindsTheFirstPointOfEachId) {
    const std::vector<std::vector<int>> cases = {
        {},                                    // no points
        {7},                                   // one
        {3, 1, 2, 0},                          // ids a permutation of the positions
        {-4, 9, -2, 5, 9, -4},                 // dense with negatives and repeats: the first wins
        {0, 1000000000, -5, 12},               // sparse: hashed
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
    };
    for (const std::vector<int>& ids : cases) {
        std::unordered_map<int, int> first;
        for (int i = 0; i < static_cast<int>(ids.size()); ++i) first.emplace(ids[i], i);
        const netplan::PointPositions from_points(ids), from_index(first);
        std::vector<int> probes = {0, -1, 1, 100, -100, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
        for (int id : ids) {
            probes.push_back(id);
            if (id > std::numeric_limits<int>::min()) probes.push_back(id - 1);
            if (id < std::numeric_limits<int>::max()) probes.push_back(id + 1);
        }
        for (int id : probes) {
            const auto it = first.find(id);
            const int want = it == first.end() ? -1 : it->second;
            EXPECT_EQ(from_points.find(id), want) << "id " << id;
            EXPECT_EQ(from_index.find(id), want) << "id " << id;
        }
    }
    const netplan::PointPositions at(std::vector<int>{4, 5});
    EXPECT_EQ(at.at(5), 1);
    EXPECT_THROW(at.at(6), std::out_of_range);
}

}  // namespace
