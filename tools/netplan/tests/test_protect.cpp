// Loops that protect points against the loss of any one point: what each looping protects checked
// by removing each point in turn and searching again, the optimal looping's cost against every
// subset of the available links, the greedy one against it, and the refusals.
#include "failures/blocks.h"
#include "failures/main_loop.h"
#include "planning/design_looping.h"
#include "planning/point_looping.h"
#include "planning/point_model.h"

#include "common/union_find.h"
#include "support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

using netplan::Links;
using netplan::LoopingTable;
using netplan::Points;
namespace pl = netplan::planning;
using namespace netplan_test;

// A random built + tree network of one to three parts (mostly trees, now and then a cycle, some
// points on no link) and available links inside the parts.
struct Net {
    Points points;
    Links current, available;
};

Net random_net(std::mt19937& rng, int n, int available) {
    auto below = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
    Net g;
    for (int i = 0; i < n; ++i) {
        g.points.id.push_back(10 + 3 * i);
        g.points.sup.push_back(below(4) == 0);
        g.points.taille.push_back(below(5) == 0 ? 0 : 1 + below(300));
    }
    std::vector<int> part(n, -1);
    const int parts = 1 + below(3);
    for (int i = 0; i < n; ++i) {
        if (below(9) == 0) continue;  // on no link
        part[i] = below(parts);
        for (int c = i - 1; c >= 0; --c)
            if (part[c] == part[i] && below(3) != 0) {
                g.current.add(g.points.id[c], g.points.id[i], 1 + below(9));
                break;
            }
    }
    netstage::UnionFind uf(n);
    std::unordered_map<int, int> at;
    for (int i = 0; i < n; ++i) at[g.points.id[i]] = i;
    for (int e = 0; e < g.current.size(); ++e) uf.unite(at[g.current.a[e]], at[g.current.b[e]]);
    std::vector<int> linked(n, 0);
    for (int e = 0; e < g.current.size(); ++e) linked[at[g.current.a[e]]] = linked[at[g.current.b[e]]] = 1;
    auto same_part = [&](int& a, int& b) {
        for (int t = 0; t < 60; ++t) {
            a = below(n), b = below(n);
            if (a != b && linked[a] && uf.find(a) == uf.find(b)) return true;
        }
        return false;
    };
    if (below(4) == 0)  // a cycle already
        for (int a, b; same_part(a, b);) {
            g.current.add(g.points.id[a], g.points.id[b], 2);
            break;
        }
    for (int k = 0, a, b; k < available; ++k) {
        if (!same_part(a, b)) break;
        g.available.add(g.points.id[a], g.points.id[b], 1 + below(20) + below(4) * 0.25);
    }
    return g;
}

// What a network protects, found the slow way: per part of built + tree, the points that stay
// joined to their main loop (failures/main_loop.h) after the loss of any one other point, each
// loss tried with a search of its own.
struct Brute {
    const Net& g;
    std::vector<int> part;  // per point: its part of built + tree
    int parts = 0;
    explicit Brute(const Net& net) : g(net), part(net.points.size()) {
        const Links none;
        std::vector<int> label = components(net.current, -1);
        std::vector<int> number(net.points.size(), -1);
        for (int i = 0; i < net.points.size(); ++i) {
            int& k = number[label[i]];
            if (k < 0) k = parts++;
            part[i] = k;
        }
    }
    int at(int id) const { return (id - 10) / 3; }
    // Per point, its component's first point, with `lost` left out (-1 for it).
    std::vector<int> components(const Links& l, int lost) const {
        const int n = g.points.size();
        netstage::UnionFind uf(n);
        for (int e = 0; e < l.size(); ++e) {
            const int a = at(l.a[e]), b = at(l.b[e]);
            if (a != lost && b != lost) uf.unite(a, b);
        }
        std::vector<int> c(n);
        for (int i = 0; i < n; ++i) c[i] = i == lost ? -1 : uf.find(i);
        return c;
    }
    struct Cols {
        std::vector<int> a, b;
        netplan::failures::NetworkView view;
    };
    Cols view(const Links& l) const {
        Cols c;
        for (int e = 0; e < l.size(); ++e) c.a.push_back(at(l.a[e])), c.b.push_back(at(l.b[e]));
        c.view.id = g.points.id, c.view.sup = g.points.sup, c.view.taille = g.points.taille;
        c.view.link_a = c.a, c.view.link_b = c.b;
        return c;
    }
    // Per part, the points a protected point must stay joined to: its main loop before looping
    // (failures/main_loop.h) as it lies in the looped network; in a part with no cycle before
    // looping, the best ranked cycle of the looped network through its anchor (none: the anchor).
    std::vector<std::vector<int>> reference(const Links& network) const {
        namespace fl = netplan::failures;
        const Cols before = view(g.current), after = view(network);
        const fl::Blocks b0 = fl::find_blocks(before.view), b1 = fl::find_blocks(after.view);
        const fl::MainLoops ml = fl::main_loops(before.view, b0);
        std::vector<std::vector<int>> ref(parts);
        for (int v = 0; v < g.points.size(); ++v) {
            const int p = b0.part[v];
            if (ml.block[p] >= 0 ? ml.on[v] != 0 : false) ref[part[v]].push_back(v);
        }
        for (int v = 0; v < g.points.size(); ++v) {
            const int p = b0.part[v];
            if (ml.block[p] >= 0 || ml.anchor[p] != v) continue;
            std::tuple<int, int, int64_t, int> best{-1, 0, 0, 0};
            std::vector<int> chosen{v};
            for (int k = 0; k < b1.count; ++k) {
                if (b1.links_in[k] < 2) continue;
                const auto first = b1.points.begin() + b1.point_start[k], last = b1.points.begin() + b1.point_start[k + 1];
                if (std::find(first, last, v) == last) continue;
                int hubs = 0, lowest = g.points.size();
                int64_t taille = 0;
                for (auto it = first; it != last; ++it)
                    hubs += g.points.sup[*it] == 1, taille += g.points.taille[*it], lowest = std::min(lowest, *it);
                const std::tuple<int, int, int64_t, int> r{hubs, static_cast<int>(last - first), taille, -lowest};
                if (r > best) best = r, chosen.assign(first, last);
            }
            ref[part[v]] = chosen;
        }
        return ref;
    }
    // Per point: after the loss of any one other point of its part, still joined to a point of
    // its part's reference (other than the lost one), each loss searched anew.
    std::vector<char> protects(const Links& network) const {
        const int n = g.points.size();
        const std::vector<std::vector<int>> ref = reference(network);
        std::vector<char> safe(n, 1);
        for (int x = 0; x < n; ++x) {
            const std::vector<int> c = components(network, x);
            std::vector<char> reaches(n, 0);  // per component: holds a reference point
            for (int v : ref[part[x]])
                if (v != x) reaches[c[v]] = 1;
            for (int v = 0; v < n; ++v)
                if (v != x && part[v] == part[x] && !reaches[c[v]]) safe[v] = 0;
        }
        return safe;
    }
    std::vector<pl::Amounts> amounts(const std::vector<char>& on) const {
        std::vector<pl::Amounts> r(parts, pl::Amounts{});
        for (int i = 0; i < g.points.size(); ++i) {
            if (!on[i]) continue;
            pl::Amounts& a = r[part[i]];
            a[pl::kPoints] += 1;
            a[pl::kHubs] += g.points.sup[i] == 1;
            a[pl::kLarge] += g.points.taille[i] >= 150;
            a[pl::kTaille] += g.points.taille[i];
        }
        return r;
    }
};

Links with(const Links& current, const Links& available, const std::vector<int>& chosen) {
    Links l = current;
    for (int e : chosen) l.add(available.a[e], available.b[e], available.cost[e]);
    return l;
}

LoopingTable table(std::initializer_list<std::pair<std::optional<int> netplan::LoopingOptions::*, int>> on) {
    netplan::LoopingOptions o;
    o.large_size = 150;
    for (auto [target, pct] : on) o.*target = pct;
    return netplan::to_table(o);
}

using O = netplan::LoopingOptions;
const std::vector<std::pair<const char*, LoopingTable>>& tables() {
    static const std::vector<std::pair<const char*, LoopingTable>> t = {
        {"none", table({})},
        {"points 100", table({{&O::stop_points, 100}})},
        {"points 60", table({{&O::stop_points, 60}})},
        {"hubs 50", table({{&O::stop_hubs, 50}})},
        {"large 70", table({{&O::stop_large, 70}})},
        {"taille 80", table({{&O::stop_taille, 80}})},
        {"points 40 + hubs 100", table({{&O::stop_points, 40}, {&O::stop_hubs, 100}})},
    };
    return t;
}

// Met in every part: per switched-on quantity a share not below its threshold, or the most that
// any set of links protects; with none switched on, the most points any set protects.
bool meets(const LoopingTable& t, const std::vector<pl::Amounts>& got, const std::vector<pl::Amounts>& total,
           const std::vector<pl::Amounts>& most) {
    const O o = netplan::options_of(t);
    const std::optional<int> O::*target[] = {&O::stop_points, &O::stop_hubs, &O::stop_large, &O::stop_taille};
    const bool any = o.stop_points || o.stop_hubs || o.stop_large || o.stop_taille;
    for (size_t s = 0; s < got.size(); ++s)
        for (int q = 0; q < pl::kQuantities; ++q) {
            if (!any) {
                if (q == pl::kPoints && got[s][q] < most[s][q]) return false;
                continue;
            }
            const std::optional<int>& pct = o.*target[q];
            if (!pct) continue;
            if (100 * got[s][q] < int64_t{*pct} * total[s][q] && got[s][q] < most[s][q]) return false;
        }
    return true;
}

double cost_of(const Links& available, const std::vector<int>& chosen) {
    double c = 0;
    for (int e : chosen) c += available.cost[e];
    return c;
}

// Every looping of small random networks: what the model protects is what the searches find, the
// optimum is the cheapest subset meeting the targets, and the greedy looping meets them, no
// cheaper than the optimum.
TEST(ProtectPoints, AgainstEverySubsetAndEveryLoss) {
    std::mt19937 rng(26);
    int cases = 0, looped = 0;
    for (int round = 0; round < 120; ++round) {
        const Net g = random_net(rng, 4 + round % 9, 2 + round % 9);
        const Brute brute(g);
        const int k = g.available.size();
        const pl::PointModel m = pl::point_model(g.points, g.current, g.available, 150);
        // Every subset: what it protects, by the searches and by the model.
        std::vector<std::vector<pl::Amounts>> got(1u << k);
        std::vector<pl::Amounts> most(brute.parts, pl::Amounts{});
        for (uint32_t mask = 0; mask < (1u << k); ++mask) {
            std::vector<int> chosen;
            for (int e = 0; e < k; ++e)
                if (mask >> e & 1) chosen.push_back(e);
            got[mask] = brute.amounts(brute.protects(with(g.current, g.available, chosen)));
            for (int s = 0; s < brute.parts; ++s)
                for (int q = 0; q < pl::kQuantities; ++q) most[s][q] = std::max(most[s][q], got[mask][s][q]);
        }
        for (int s = 0; s < brute.parts; ++s)
            for (int q = 0; q < pl::kQuantities; ++q)
                ASSERT_EQ(m.reachable[s][q], most[s][q]) << "round " << round;
        const std::vector<pl::Amounts> total = brute.amounts(std::vector<char>(g.points.size(), 1));
        for (const auto& [name, t] : tables()) {
            double cheapest = INFINITY;
            for (uint32_t mask = 0; mask < (1u << k); ++mask) {
                double c = 0;
                for (int e = 0; e < k; ++e)
                    if (mask >> e & 1) c += g.available.cost[e];
                if (c < cheapest && meets(t, got[mask], total, most)) cheapest = c;
            }
            const pl::OptimalLooping opt = pl::optimal_point_looping(g.points, g.current, g.available, t, 20);
            const pl::OptimalLooping greedy = pl::greedy_point_looping(g.points, g.current, g.available, t, 20);
            const std::string where = "round " + std::to_string(round) + ", " + name;
            EXPECT_NEAR(opt.loops.total_cost(), cheapest, 1e-9) << where;
            EXPECT_TRUE(opt.report.proven) << where;
            EXPECT_NEAR(opt.report.lower_bound, cheapest, 1e-6) << where;
            EXPECT_GE(greedy.loops.total_cost(), opt.loops.total_cost() - 1e-9) << where;
            // The greedy's bound: no set of links protecting as much as its loops costs less.
            {
                Links network = g.current;
                network.append(greedy.loops);
                const std::vector<pl::Amounts> its = brute.amounts(brute.protects(network));
                const O o = netplan::options_of(t);
                const bool any = o.stop_points || o.stop_hubs || o.stop_large || o.stop_taille;
                const bool on[] = {any ? o.stop_points.has_value() : true, o.stop_hubs.has_value(),
                                   o.stop_large.has_value(), o.stop_taille.has_value()};
                double as_much = INFINITY;
                for (uint32_t mask = 0; mask < (1u << k); ++mask) {
                    bool ok = true;
                    for (int s = 0; s < brute.parts; ++s)
                        for (int q = 0; q < pl::kQuantities; ++q) ok = ok && (!on[q] || got[mask][s][q] >= its[s][q]);
                    double c = 0;
                    for (int e = 0; e < k; ++e)
                        if (mask >> e & 1) c += g.available.cost[e];
                    if (ok) as_much = std::min(as_much, c);
                }
                EXPECT_LE(greedy.report.lower_bound, as_much + 1e-6) << where;
                EXPECT_GE(greedy.report.lower_bound, as_much - 1e-6) << where << " (proven in 20 s)";
            }
            for (const pl::OptimalLooping* o : {&opt, &greedy}) {
                Links network = g.current;
                network.append(o->loops);
                const std::vector<char> found = brute.protects(network);
                EXPECT_TRUE(meets(t, brute.amounts(found), total, most)) << where;
                looped += o->loops.size() > 0;
            }
            ++cases;
        }
    }
    EXPECT_GT(cases, 800);
    EXPECT_GT(looped, 300);
}

// What the model says any set of links protects is what the searches find.
TEST(ProtectPoints, TheModelsBlocksAreWhatTheSearchesFind) {
    std::mt19937 rng(62);
    for (int round = 0; round < 200; ++round) {
        const Net g = random_net(rng, 4 + round % 16, 2 + round % 12);
        const Brute brute(g);
        const pl::PointModel m = pl::point_model(g.points, g.current, g.available, 150);
        for (int trial = 0; trial < 6; ++trial) {
            std::vector<int> chosen;
            for (int e = 0; e < g.available.size(); ++e)
                if (rng() % 3 == 0) chosen.push_back(e);
            const pl::Protection p = pl::protection_with(m, chosen);
            const std::vector<char> found = brute.protects(with(g.current, g.available, chosen));
            const std::vector<pl::Amounts> amounts = brute.amounts(found);
            for (int s = 0; s < brute.parts; ++s)
                for (int q2 = 0; q2 < pl::kQuantities; ++q2)
                    ASSERT_EQ(p.amounts[s][q2], amounts[s][q2]) << "round " << round << " trial " << trial;
        }
    }
}

TEST(ProtectPoints, RefusalsNameWhatIsAllowed) {
    netplan::LoopingOptions o;
    o.hubs_on_one_loop = true;
    for (const char* method : {"greedy", "optimal"}) {
        pl::LoopingChoice c;
        c.method = method;
        c.protect = pl::Protect::kPoints;
        EXPECT_NE(pl::refusal(netplan::to_table(o), c).find("is for --protect links only"), std::string::npos)
            << method;
    }
    Scratch s;
    const Outcome r = netplan_test::netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out") +
                              " --protect nodes");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("links"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("points"), std::string::npos) << r.output;
}

// The summary and the terminal name the protection; the default is links, whose loops are those
// of a run that does not name it.
TEST(ProtectPoints, TheOutputsNameTheProtection) {
    std::string default_loops;
    for (const char* protect : {"", "links", "points"}) {
        for (const char* method : {"greedy", "optimal"}) {
            Scratch s;
            const std::string opts = std::string(" --looping ") + method + (*protect ? std::string(" --protect ") + protect : "");
            const Outcome r = netplan_test::netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out") + opts);
            ASSERT_EQ(r.status, 0) << opts << "\n" << r.output;
            const nlohmann::json j = nlohmann::json::parse(read(s / "out" / "summary.json"));
            const std::string name = *protect ? protect : "links";
            EXPECT_EQ(j["looping"]["protect"], name) << opts;
            EXPECT_EQ(j["netplan"]["options"]["protect"], name) << opts;
            EXPECT_EQ(r.output.find("protecting points") != std::string::npos, name == "points") << r.output;
            const std::string loops = read(s / "out" / "loops.csv");
            if (name == "links" && std::string(method) == "greedy") {
                if (default_loops.empty()) default_loops = loops;
                EXPECT_EQ(loops, default_loops);
            }
        }
    }
}

}  // namespace
