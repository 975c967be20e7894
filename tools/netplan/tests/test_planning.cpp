// The optimal looping: the covering model against the designed network itself, the solver's
// optimum against every subset of the available links, the reductions against the whole program.
#include "planning/cover_problem.h"
#include "planning/covering_model.h"
#include "planning/dual_bound.h"
#include "planning/isolated_run.h"
#include "planning/optimal_looping.h"
#include "planning/solve_cover.h"
#include "measures/analysis.h"
#include "stages/stages.h"

#include "tools/netplan/bench/knn_network.h"

#include "common/union_find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <random>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace {

using netplan::Links;
using netplan::LoopingTable;
using netplan::Points;
namespace pl = netplan::planning;

// A random network: built + tree links in one to three parts over some of n points (others on no
// link), a few of them closing cycles already, and available links inside the parts (parallel
// to current links, repeated, or from a point to itself now and then).
struct Net {
    Points points;
    Links current, available;
};

Net random_net(std::mt19937& rng, int n, int available) {
    auto below = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
    Net g;
    for (int i = 0; i < n; ++i) {
        g.points.id.push_back(100 + 7 * i);
        g.points.sup.push_back(below(4) == 0);
        g.points.taille.push_back(below(5) == 0 ? 0 : 1 + below(300));
    }
    std::vector<int> part(n, -1);
    const int parts = 1 + below(3);
    for (int i = 0; i < n; ++i) {
        if (below(8) == 0) continue;  // on no link
        part[i] = below(parts);
        int j = -1;  // join the part through an earlier point of it
        for (int t = 0; t < 4 && j < 0; ++t) {
            const int c = below(i + 1);
            if (c < i && part[c] == part[i]) j = c;
        }
        if (j >= 0) g.current.add(g.points.id[j], g.points.id[i], 1 + below(9));
    }
    auto same_part = [&](int& a, int& b) {
        for (int t = 0; t < 50; ++t) {
            a = below(n), b = below(n);
            if (part[a] >= 0 && part[a] == part[b]) return true;
        }
        return false;
    };
    // Only endpoints joined by current links are kept in one part: links join what the tree joins.
    netstage::UnionFind uf(n);
    std::vector<int> at_id(100 + 7 * n, -1);
    for (int i = 0; i < n; ++i) at_id[g.points.id[i]] = i;
    for (int e = 0; e < g.current.size(); ++e) uf.unite(at_id[g.current.a[e]], at_id[g.current.b[e]]);
    for (int i = 0; i < n; ++i) part[i] = part[i] >= 0 ? uf.find(i) : -1;
    for (int k = 0, a, b; k < n / 6; ++k)
        if (same_part(a, b) && a != b) g.current.add(g.points.id[a], g.points.id[b], 1 + below(9));
    for (int k = 0, a, b; k < available; ++k) {
        if (!same_part(a, b)) break;
        const double cost = below(6) == 0 ? 4.0 : 1 + below(20) + below(4) * 0.25;
        g.available.add(g.points.id[a], g.points.id[b], cost);
    }
    return g;
}

Links with(const Links& current, const Links& available, const std::vector<int>& chosen) {
    Links l = current;
    for (int e : chosen) l.add(available.a[e], available.b[e], available.cost[e]);
    return l;
}

// The cost of the cheapest subset of g's available links that ok(chosen) accepts, summed in Sum,
// by trying every subset (INFINITY when none is accepted); a subset that costs no less than the
// cheapest so far is not offered.
template <class Sum, class Ok>
Sum cheapest_subset(const Net& g, Ok ok) {
    const int k = g.available.size();
    Sum cheapest = INFINITY;
    for (uint32_t mask = 0; mask < (1u << k); ++mask) {
        std::vector<int> chosen;
        Sum cost = 0;
        for (int e = 0; e < k; ++e)
            if (mask >> e & 1) chosen.push_back(e), cost += g.available.cost[e];
        if (cost >= cheapest) continue;
        if (ok(chosen)) cheapest = cost;
    }
    return cheapest;
}

// Each quantity of each part, and what is on a loop, measured with the tool's own cycle test.
struct Measure {
    std::vector<int> part;  // per point, -1 on no current link
    int parts = 0;
    explicit Measure(const Net& g) : part(g.points.size(), -1) {
        std::vector<int> at(100 + 7 * g.points.size(), -1);
        for (int i = 0; i < g.points.size(); ++i) at[g.points.id[i]] = i;
        netstage::UnionFind uf(g.points.size());
        std::vector<bool> linked(g.points.size(), false);
        for (int e = 0; e < g.current.size(); ++e) {
            const int a = at[g.current.a[e]], b = at[g.current.b[e]];
            uf.unite(a, b);
            linked[a] = linked[b] = true;
        }
        std::vector<int> number(g.points.size(), -1);
        for (int i = 0; i < g.points.size(); ++i)
            if (linked[i]) {
                int& k = number[uf.find(i)];
                if (k < 0) k = parts++;
                part[i] = k;
            }
    }
    std::vector<pl::Amounts> amounts(const Net& g, const std::vector<bool>& on, int large) const {
        std::vector<pl::Amounts> r(parts, pl::Amounts{});
        for (int i = 0; i < g.points.size(); ++i) {
            if (part[i] < 0 || !on[i]) continue;
            pl::Amounts& a = r[part[i]];
            a[pl::kPoints] += 1;
            a[pl::kHubs] += g.points.sup[i] == 1;
            a[pl::kLarge] += g.points.taille[i] >= large;
            a[pl::kTaille] += g.points.taille[i];
        }
        return r;
    }
    // What each part holds in all, and what is on a loop once every available link is added.
    std::vector<pl::Amounts> total(const Net& g) const {
        return amounts(g, std::vector<bool>(g.points.size(), true), 150);
    }
    std::vector<pl::Amounts> best(const Net& g) const {
        std::vector<int> every(g.available.size());
        for (int e = 0; e < g.available.size(); ++e) every[e] = e;
        return amounts(g, netplan::on_a_loop(g.points, with(g.current, g.available, every)), 150);
    }
};

TEST(CoveringModel, PutsOnALoopWhatTheCycleTestFinds) {
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        const Net g = random_net(rng, 3 + round % 25, 2 + round % 9);
        const pl::CoveringModel m = pl::covering_model(g.points, g.current, g.available, 150);
        const pl::PathLengths lengths(m.forest);
        for (int a = 0; a < m.forest.pieces(); ++a)
            for (int b = 0; b < m.forest.pieces(); ++b)
                ASSERT_EQ(lengths.pieces_between(a, b),
                          static_cast<int64_t>(pl::forest_path(m.forest, a, b).size()));
        for (int trial = 0; trial < 8; ++trial) {
            std::vector<int> chosen;
            for (int e = 0; e < g.available.size(); ++e)
                if (rng() % 3 == 0) chosen.push_back(e);
            const std::vector<bool> real =
                netplan::on_a_loop(g.points, with(g.current, g.available, chosen));
            const std::vector<bool> model = pl::on_loop_with(m, chosen);
            for (int i = 0; i < g.points.size(); ++i)
                ASSERT_EQ(model[m.forest.piece_of[i]], real[i]) << "round " << round << " point " << i;
        }
    }
}

// The looping tables of the cases: no scenario; each scenario alone, at full and partial
// thresholds; several at once.
LoopingTable table(std::initializer_list<std::pair<int, int>> on) {
    LoopingTable t{};
    t[6] = 150;  // large from taille 150
    for (auto [q, pct] : on) {
        const int sw[] = {0, 1, 2, 11}, th[] = {3, 4, 5, 12};
        t[sw[q]] = 1;
        t[th[q]] = pct;
    }
    return t;
}

const std::vector<std::pair<const char*, LoopingTable>>& tables() {
    static const std::vector<std::pair<const char*, LoopingTable>> t = {
        {"none", table({})},
        {"points 100", table({{pl::kPoints, 100}})},
        {"points 60", table({{pl::kPoints, 60}})},
        {"points 0", table({{pl::kPoints, 0}})},
        {"hubs 50", table({{pl::kHubs, 50}})},
        {"large 70", table({{pl::kLarge, 70}})},
        {"taille 80", table({{pl::kTaille, 80}})},
        {"taille 100", table({{pl::kTaille, 100}})},
        {"points 40 + hubs 100", table({{pl::kPoints, 40}, {pl::kHubs, 100}})},
        {"all four partial", table({{0, 55}, {1, 35}, {2, 65}, {3, 45}})},
        {"points above 100", table({{pl::kPoints, 250}})},
    };
    return t;
}

// Reached in every part: for each switched-on quantity, a share not below its threshold or all
// that the whole set of available links reaches; with none switched on, all that can be reached.
bool reaches(const LoopingTable& t, const std::vector<pl::Amounts>& got,
             const std::vector<pl::Amounts>& total, const std::vector<pl::Amounts>& best) {
    const int sw[] = {0, 1, 2, 11}, th[] = {3, 4, 5, 12};
    const bool any = t[0] == 1 || t[1] == 1 || t[2] == 1 || t[11] == 1;
    for (size_t s = 0; s < got.size(); ++s)
        for (int q = 0; q < pl::kQuantities; ++q) {
            if (!any) {
                if (got[s][q] < best[s][q]) return false;
                continue;
            }
            if (t[sw[q]] != 1) continue;
            const bool share = 100 * got[s][q] >= static_cast<int64_t>(t[th[q]]) * total[s][q];
            if (!share && got[s][q] < best[s][q]) return false;
        }
    return true;
}

TEST(OptimalLooping, CostsWhatTheCheapestSubsetCosts) {
    std::mt19937 rng(11);
    int rounds = 0;
    for (int round = 0; round < 160; ++round) {
        const Net g = random_net(rng, 5 + round % 14, 3 + round % 10);
        const int k = g.available.size();
        const Measure mz(g);
        const auto total = mz.total(g);
        const auto best = mz.best(g);
        for (const auto& [name, t] : tables()) {
            const double cheapest = cheapest_subset<double>(g, [&](const std::vector<int>& chosen) {
                const auto got = mz.amounts(g, netplan::on_a_loop(g.points, with(g.current, g.available, chosen)), 150);
                return reaches(t, got, total, best);
            });
            const pl::OptimalLooping o = pl::optimal_looping(g.points, g.current, g.available, t, 30);
            EXPECT_NEAR(o.loops.total_cost(), cheapest, 1e-9) << "round " << round << ", " << name;
            EXPECT_NEAR(o.report.lower_bound, cheapest, 1e-6) << "round " << round << ", " << name;
            EXPECT_TRUE(o.report.proven);
            // Rows in decreasing order of the points each puts on a loop by itself.
            const std::vector<bool> before = netplan::on_a_loop(g.points, g.current);
            int64_t last = INT64_MAX;
            for (int r = 0; r < o.loops.size(); ++r) {
                Links one = g.current;
                one.add(o.loops.a[r], o.loops.b[r], o.loops.cost[r]);
                const std::vector<bool> after = netplan::on_a_loop(g.points, one);
                int64_t gained = 0;
                for (int i = 0; i < g.points.size(); ++i) gained += after[i] && !before[i];
                EXPECT_LE(gained, last) << "round " << round << ", " << name;
                last = gained;
            }
            Links loops_net = g.current;
            loops_net.append(o.loops);
            EXPECT_TRUE(reaches(t, mz.amounts(g, netplan::on_a_loop(g.points, loops_net), 150), total, best))
                << "round " << round << ", " << name;
            ++rounds;
        }
    }
    EXPECT_GT(rounds, 1000);
}

// Without the reductions the program is larger; its optimum is the same.
TEST(Reductions, KeepTheOptimum) {
    std::mt19937 rng(5);
    int reduced_something = 0;
    for (int round = 0; round < 60; ++round) {
        const Net g = random_net(rng, 30 + round, 40 + round);
        const pl::CoveringModel m = pl::covering_model(g.points, g.current, g.available, 150);
        for (const auto& [name, t] : tables()) {
            const pl::Targets targets = pl::targets_from_table(m, t);
            const pl::CoverProblem small = pl::reduce(m, targets, g.available, true);
            const pl::CoverProblem whole = pl::reduce(m, targets, g.available, false);
            const pl::CoverSolution a = pl::solve_cover(small, 30), b = pl::solve_cover(whole, 30);
            ASSERT_TRUE(a.proven && b.proven) << name;
            EXPECT_NEAR(a.cost + small.fixed_cost, b.cost + whole.fixed_cost, 1e-6)
                << "round " << round << ", " << name;
            reduced_something += small.merged_rows + small.dominated_links + small.forced_links > 0;
        }
    }
    EXPECT_GT(reduced_something, 100);
}

// A greedy looping's bound is the cost of the cheapest looping that reaches, in every part, as
// much of each switched-on quantity (of the points when none is) as it does.
TEST(GreedyGap, IsTheCheapestLoopingThatReachesAsMuch) {
    std::mt19937 rng(3);
    for (int round = 0; round < 60; ++round) {
        const Net g = random_net(rng, 6 + round % 10, 4 + round % 8);
        const int k = g.available.size();
        const Measure mz(g);
        std::vector<int> some_idx;
        Links some;
        for (int e = 0; e < k; ++e)
            if (rng() % 2) some.add(g.available.a[e], g.available.b[e], g.available.cost[e]), some_idx.push_back(e);
        auto reached = [&](const std::vector<int>& chosen) {
            return mz.amounts(g, netplan::on_a_loop(g.points, with(g.current, g.available, chosen)), 150);
        };
        const auto target = reached(some_idx);
        for (const auto& [name, t] : tables()) {
            const bool any = t[0] == 1 || t[1] == 1 || t[2] == 1 || t[11] == 1;
            const bool on[] = {any ? t[0] == 1 : true, t[1] == 1, t[2] == 1, t[11] == 1};
            const double cheapest = cheapest_subset<double>(g, [&](const std::vector<int>& chosen) {
                const auto got = reached(chosen);
                bool ok = true;
                for (int s = 0; s < mz.parts; ++s)
                    for (int q = 0; q < pl::kQuantities; ++q) ok = ok && (!on[q] || got[s][q] >= target[s][q]);
                return ok;
            });
            const pl::LoopingReport r = pl::greedy_gap(g.points, g.current, g.available, some, t, 30);
            EXPECT_DOUBLE_EQ(r.cost, some.total_cost());
            EXPECT_NEAR(r.lower_bound, cheapest, 1e-6) << "round " << round << ", " << name;
            EXPECT_NEAR(r.gap_percent, pl::gap_percent(r.cost, cheapest), 1e-6) << name;
        }
    }
}

// Costs over the whole range of doubles, as the inputs allow them (up to 1e300, down to the
// subnormals, zeros): the solver sees them scaled, never aborts, and the optimal looping's cost
// and every bound stay those of the real costs. The loops cost at most the cheapest plus what the
// solver cannot tell apart (costs below 1e-9 of the largest count as 0 to it); bounds are compared
// within a relative 1e-9, the solver's own tolerance.
TEST(OptimalLooping, CostsOfAnySpread) {
    const double spread[] = {1e300, 1e-300, 0.1, 3.3333333333333335e-7, 123456789.123,
                             5e-324, 2.5e-310, 1.7976931348623157e305, 0.0};
    std::mt19937 rng(13);
    for (int round = 0; round < 40; ++round) {
        Net g = random_net(rng, 5 + round % 12, 3 + round % 9);
        for (double& c : g.available.cost) c = spread[rng() % 9];
        const int k = g.available.size();
        const Measure mz(g);
        const auto total = mz.total(g);
        const auto best = mz.best(g);
        for (const auto& [name, t] : tables()) {
            const long double cheapest = cheapest_subset<long double>(g, [&](const std::vector<int>& chosen) {
                const auto got = mz.amounts(g, netplan::on_a_loop(g.points, with(g.current, g.available, chosen)), 150);
                return reaches(t, got, total, best);
            });
            const double slack = 1 + 1e-9;
            double largest = 0;
            for (double c : g.available.cost) largest = std::max(largest, c);
            const pl::OptimalLooping o = pl::optimal_looping(g.points, g.current, g.available, t, 30);
            EXPECT_LE(o.report.cost, cheapest * slack + 2e-9 * k * largest) << "round " << round << ", " << name;
            EXPECT_LE(o.report.lower_bound, cheapest * slack) << "round " << round << ", " << name;
            EXPECT_LE(o.report.lower_bound, o.report.cost);
            Links net = g.current;
            net.append(o.loops);
            EXPECT_TRUE(reaches(t, mz.amounts(g, netplan::on_a_loop(g.points, net), 150), total, best))
                << "round " << round << ", " << name;
            // The greedy run's bound on loops that reach as much as these do.
            const pl::LoopingReport r = pl::greedy_gap(g.points, g.current, g.available, o.loops, t, 30);
            EXPECT_TRUE(r.no_bound.empty()) << r.no_bound;
            EXPECT_LE(r.lower_bound, static_cast<double>(o.report.cost) * slack) << name;
            EXPECT_LE(r.lower_bound, r.cost);
        }
    }
}

// The Lagrangian bound is below the optimum whenever it is stopped, from the first step on, and
// given the time it reaches the linear relaxation: most often within 10% of the optimum here.
TEST(DualBound, NeverAboveTheOptimum) {
    std::mt19937 rng(17);
    int close = 0, rounds = 0;
    for (int round = 0; round < 40; ++round) {
        const Net g = random_net(rng, 30 + round, 40 + round);
        const pl::CoveringModel m = pl::covering_model(g.points, g.current, g.available, 150);
        for (const auto& [name, t] : tables()) {
            const pl::Targets targets = pl::targets_from_table(m, t);
            const pl::CoverProblem p = pl::reduce(m, targets, g.available);
            const pl::CoverSolution s = pl::solve_cover(p, 30);
            ASSERT_TRUE(s.proven) << name;
            const double optimum = s.cost + p.fixed_cost;
            const pl::PieceDemands d = pl::piece_demands(m, targets);
            const auto now = std::chrono::steady_clock::now();
            const double at_once = pl::dual_bound(m, d, g.available, optimum, now);
            const double later = pl::dual_bound(m, d, g.available, optimum, now + std::chrono::seconds(2));
            EXPECT_GE(at_once, 0);
            EXPECT_LE(at_once, optimum * (1 + 1e-12)) << "round " << round << ", " << name;
            EXPECT_LE(later, optimum * (1 + 1e-12)) << "round " << round << ", " << name;
            close += optimum > 0 && later >= 0.9 * optimum;
            rounds += optimum > 0;
        }
    }
    EXPECT_GT(close, rounds * 3 / 4);
}

// Given a first answer (here every available link, which meets any target), the optimal looping
// returns the cheapest loops and says so, or that first answer when the limit passes before the
// program is built.
TEST(OptimalLooping, GreedyAnswerIsTheStartAndTheFloor) {
    std::mt19937 rng(23);
    for (int round = 0; round < 40; ++round) {
        const Net g = random_net(rng, 5 + round % 14, 3 + round % 10);
        const Measure mz(g);
        for (const auto& [name, t] : tables()) {
            const double cheapest = cheapest_subset<double>(g, [&](const std::vector<int>& chosen) {
                const auto got = mz.amounts(g, netplan::on_a_loop(g.points, with(g.current, g.available, chosen)), 150);
                return reaches(t, got, mz.total(g), mz.best(g));
            });
            const pl::OptimalLooping o = pl::optimal_looping(g.points, g.current, g.available, t, 30, &g.available);
            EXPECT_NEAR(o.loops.total_cost(), cheapest, 1e-9) << "round " << round << ", " << name;
            EXPECT_LE(o.report.cost, g.available.total_cost() + 1e-9);
            EXPECT_EQ(o.report.answer, cheapest < g.available.total_cost() - 1e-9 ? "solver" : "greedy")
                << "round " << round << ", " << name;
            const pl::OptimalLooping late = pl::optimal_looping(g.points, g.current, g.available, t, 1e-9, &g.available);
            EXPECT_EQ(late.report.answer, "greedy");
            EXPECT_EQ(late.loops.size(), g.available.size());
            EXPECT_EQ(late.report.lower_bound, 0);
            EXPECT_FALSE(late.report.bound_reached() && late.report.cost > 0);
        }
    }
}

// Bouclage's loops on the benchmarks' geometric network, bounded within the default 3 s: the
// bound is within 5% of the cheapest looping that reaches as much (proven by CBC given the time).
TEST(GreedyGap, DefaultBoundNearTheOptimum) {
    const netplan::Input in = netplan::bench::knn_network(2000, 6, 1);
    for (const LoopingTable& t : {table({{pl::kPoints, 80}}), table({})}) {
        const netplan::Design d = netplan::run_stages(in, t);
        Links current = in.built;
        current.append(d.tree);
        const pl::LoopingReport quick = pl::greedy_gap(in.points, current, d.available, d.loops, t, 3);
        const pl::LoopingReport exact = pl::greedy_gap(in.points, current, d.available, d.loops, t, 120);
        ASSERT_TRUE(exact.proven);
        EXPECT_GE(quick.lower_bound, 0.95 * exact.lower_bound);
        EXPECT_LE(quick.lower_bound, exact.lower_bound * (1 + 1e-9));
        EXPECT_TRUE(quick.bound_reached());
    }
    // At 10^4 points CBC cannot solve its root relaxation in 3 s, and the Lagrangian bound alone
    // must do: Bouclage's loops cost about 20% more than the optimum here (CBC proves 6.073 for
    // 7.292 in some 45 s), the bound comes within 1% of it.
    const netplan::Input big = netplan::bench::knn_network(10000, 6, 1);
    const LoopingTable t = table({{pl::kPoints, 80}});
    const netplan::Design d = netplan::run_stages(big, t);
    Links current = big.built;
    current.append(d.tree);
    const pl::LoopingReport quick = pl::greedy_gap(big.points, current, d.available, d.loops, t, 3);
    EXPECT_GE(quick.lower_bound, 0.8 * quick.cost);
    EXPECT_LE(quick.lower_bound, quick.cost);
}

// A bound below half the loops' cost reads "bound not reached", never as a percentage.
TEST(LoopingReport, WeakBoundIsNotShownAsAPercentage) {
    struct Case {
        double cost, bound;
        const char* no_bound;
        const char* line;
    };
    const Case cases[] = {
        {10, 4.9, "", "loops cost 10; bound not reached in 3 s"},
        {10, 0, "", "loops cost 10; bound not reached in 3 s"},
        {10, 5, "", "loops cost at most 100.0% above the cheapest possible (10, bound 5)"},
        {10, 10, "", "loops cost 10, the cheapest possible"},
        {0, 0, "", "loops cost 0, the cheapest possible"},
        {10, 0, "too large", "no bound on the cheapest possible: too large"},
    };
    for (const Case& c : cases) {
        pl::LoopingReport r;
        r.cost = c.cost;
        r.lower_bound = c.bound;
        r.gap_percent = pl::gap_percent(c.cost, c.bound);
        r.no_bound = c.no_bound;
        r.time_limit = 3;
        char buf[512] = {};
        std::FILE* out = fmemopen(buf, sizeof buf - 1, "w");
        pl::print_looping_line(out, r);
        std::fclose(out);
        EXPECT_NE(std::string(buf).find(c.line), std::string::npos) << buf;
        EXPECT_EQ(r.bound_reached(), std::string(c.line).find("not reached") == std::string::npos &&
                                         std::string(c.no_bound).empty())
            << buf;
    }
}

// The solver's process: what it returns comes back; an abort, an exception or a run past the
// deadline is reported, and netplan goes on.
TEST(IsolatedRun, ReportsHowTheWorkEnded) {
    using R = pl::IsolatedResult;
    const R done = pl::run_isolated([] { return std::string(200000, 'x'); }, 30);
    EXPECT_EQ(done.status, R::kDone);
    EXPECT_EQ(done.bytes, std::string(200000, 'x'));
    const R aborted = pl::run_isolated([]() -> std::string { std::abort(); }, 30);
    EXPECT_EQ(aborted.status, R::kFailed);
    EXPECT_NE(aborted.why.find("signal " + std::to_string(SIGABRT)), std::string::npos) << aborted.why;
    const R threw = pl::run_isolated([]() -> std::string { throw std::runtime_error("no"); }, 30);
    EXPECT_EQ(threw.status, R::kFailed);
    EXPECT_FALSE(threw.why.empty());
    const R late = pl::run_isolated([] {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return std::string("late");
    }, 0.2);
    EXPECT_EQ(late.status, R::kTimedOut);
    EXPECT_TRUE(late.bytes.empty());
}

// The benchmarks' geometric network (6 nearest points as candidates), through the tree stage.
Net geometric(int n, unsigned seed) {
    const netplan::Input in = netplan::bench::knn_network(n, 6, seed);
    LoopingTable off{};
    off[6] = 10000;
    const netplan::Design d = netplan::run_stages(in, off);
    return {in.points, d.tree, d.available};
}

// Stopped by its time limit, the optimal looping still returns loops that reach every target,
// and a bound that is no more than their cost.
TEST(OptimalLooping, TimeLimitGivesTheBestAnswerSoFar) {
    const Net g = geometric(1500, 2);
    const LoopingTable t = table({{pl::kPoints, 80}, {pl::kTaille, 85}});
    const pl::OptimalLooping o = pl::optimal_looping(g.points, g.current, g.available, t, 0.01);
    EXPECT_TRUE(o.report.limit_hit);
    EXPECT_LE(o.report.lower_bound, o.report.cost);
    EXPECT_NEAR(o.report.gap_percent, pl::gap_percent(o.report.cost, o.report.lower_bound), 1e-9);
    Links net = g.current;
    net.append(o.loops);
    const Measure mz(g);
    const auto best = mz.best(g);
    EXPECT_TRUE(reaches(t, mz.amounts(g, netplan::on_a_loop(g.points, net), 150), mz.total(g), best));
    // A greedy run's bound stopped as soon: still below the best loops known that reach as much.
    const pl::LoopingReport r = pl::greedy_gap(g.points, g.current, g.available, o.loops, t, 0.01);
    EXPECT_TRUE(r.no_bound.empty()) << r.no_bound;
    EXPECT_LE(r.lower_bound, o.report.cost);
}

// A chain of 200000 points: the walks keep their own stacks. Links spanning it end to end put
// everything on a loop; 200 of them make a program past the size cap, which the optimal looping
// refuses and a greedy run's bound reports as unknown.
TEST(LongChain, LoopsAndTheSizeCap) {
    const int n = 200000;
    Net g;
    for (int i = 0; i < n; ++i) {
        g.points.id.push_back(i + 1);
        g.points.sup.push_back(0);
        g.points.taille.push_back(1);
    }
    for (int i = 1; i < n; ++i) g.current.add(i, i + 1, 1);
    g.available.add(1, n, 10);
    g.available.add(2, n / 2, 1);
    const pl::OptimalLooping o = pl::optimal_looping(g.points, g.current, g.available, table({}), 30);
    EXPECT_EQ(o.loops.size(), 1);
    EXPECT_EQ(o.report.cost, 10);
    for (int k = 0; k < 200; ++k) g.available.add(1 + k, n - k, 20);
    EXPECT_THROW(pl::covering_model(g.points, g.current, g.available, 150), pl::CoveringTooLarge);
    Links loops;
    loops.add(1, n, 10);
    const pl::LoopingReport r = pl::greedy_gap(g.points, g.current, g.available, loops, table({}), 30);
    EXPECT_FALSE(r.no_bound.empty());
    EXPECT_EQ(r.lower_bound, 0);
    EXPECT_EQ(r.cost, 10);
}

}  // namespace
