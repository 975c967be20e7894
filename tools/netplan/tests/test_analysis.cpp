// What the design achieved as the summary reports it: points on a loop, parts, sub-networks,
// the candidates left after the tree, and exact cost sums.
#include "base/cost_sum.h"
#include "measures/analysis.h"
#include "measures/parts.h"
#include "stages/tree_split.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using netplan::Links;
using netplan::Points;

Points points(int n) {
    Points p;
    for (int i = 1; i <= n; ++i) {
        p.id.push_back(i * 10);  // identifiers are not positions
        p.sup.push_back(0);
        p.taille.push_back(1);
    }
    return p;
}

Links links(std::initializer_list<std::pair<int, int>> ab) {
    Links l;
    for (auto [a, b] : ab) l.add(a * 10, b * 10, 1.0);
    return l;
}

TEST(OnALoop, CyclesParallelLinksAndBridges) {
    struct Case {
        const char* name;
        int n;
        Links l;
        std::vector<bool> want;
    };
    const Case cases[] = {
        {"path", 4, links({{1, 2}, {2, 3}, {3, 4}}), {false, false, false, false}},
        {"triangle_with_tail", 5, links({{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}}),
         {true, true, true, false, false}},
        {"two_loops_joined_by_a_bridge", 6, links({{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 4}}),
         {true, true, true, true, true, true}},
        {"parallel_links", 3, links({{1, 2}, {2, 1}, {2, 3}}), {true, true, false}},
        {"self_link", 2, links({{1, 1}, {1, 2}}), {false, false}},
        {"unknown_end", 3, links({{1, 2}, {2, 3}, {3, 9}, {9, 1}}), {false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(netplan::on_a_loop(points(c.n), c.l), c.want) << c.name;
}

// A ring of 200000 points: the walk keeps its own stack, so the depth costs no call frames.
TEST(OnALoop, LongRing) {
    const int n = 200000;
    Points p = points(n);
    Links l;
    for (int i = 1; i <= n; ++i) l.add(i * 10, (i % n + 1) * 10, 1.0);
    const std::vector<bool> on = netplan::on_a_loop(p, l);
    EXPECT_EQ(std::count(on.begin(), on.end(), true), n);
}

TEST(Parts, CountAndLargestFive) {
    const netplan::Parts a = netplan::network_parts(points(6), links({{1, 2}, {2, 3}, {4, 5}}));
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(a.largest, (std::vector<int>{3, 2, 1}));
    const netplan::Parts b = netplan::network_parts(points(7), links({}));
    EXPECT_EQ(b.count, 7);
    EXPECT_EQ(b.largest, (std::vector<int>{1, 1, 1, 1, 1}));
}

// Sub-networks are numbered as Bouclage numbers them: available links first, then current ones;
// a point on no link is in none, and one without a current link or of two points is not looped.
TEST(Subnetworks, NumberedByFirstAppearance) {
    netplan::Design d;
    d.available = links({{5, 6}, {3, 1}});
    d.tree = links({{2, 3}});
    const Links built = links({{1, 2}});
    const std::vector<bool> on = {true, true, false, false, false, false, false};
    const auto s = netplan::subnetworks(points(7), netplan::index_of(points(7)), d, built, on);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].number, 1);
    EXPECT_EQ(s[0].points, 2);
    EXPECT_FALSE(s[0].looped);
    EXPECT_EQ(s[1].number, 2);
    EXPECT_EQ(s[1].points, 3);
    EXPECT_EQ(s[1].on_loop, 2);
    EXPECT_TRUE(s[1].looped);
}

// Each tree row takes the first identical candidate (same ends in the same order, same cost).
TEST(NotInTree, RemovesTheFirstIdenticalCandidate) {
    Links cand;
    for (auto [a, b, c] : {std::tuple{1, 2, 1.0}, {1, 2, 1.0}, {2, 1, 1.0}, {2, 3, 5.0}, {1, 2, 2.0}})
        cand.add(a, b, c);
    Links tree;
    tree.add(2, 3, 5.0);
    tree.add(1, 2, 1.0);
    const Links left = netplan::not_in_tree(cand, tree);
    ASSERT_EQ(left.size(), 3);
    EXPECT_EQ((std::vector<int>{left.a[0], left.a[1], left.a[2]}), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ((std::vector<double>{left.cost[0], left.cost[1], left.cost[2]}),
              (std::vector<double>{1.0, 1.0, 2.0}));
}

// Sums are exact in the decimals the costs print as, whatever their order, and always a number.
TEST(CostSum, ExactInAnyOrder) {
    struct Case {
        std::vector<double> costs;
        const char* text;
    };
    const Case cases[] = {
        {{}, "0"},
        {{656.31}, "656.31"},
        {{0.1, 0.2}, "0.3"},
        {{600.01, 56.2, 0.1}, "656.31"},
        {{1e16, 1, 1}, "10000000000000002"},
        {{1, 1, 1e16}, "10000000000000002"},
        {{1e308, 1e308}, "2e308"},             // beyond a double: the exact decimal
        {{1e300, 1e-300}, "1e+300"},           // wider than 128 bits: still exact
        {{1e300, 1e300, 1e300, 1e300, 1e300, 1e300, 1e300, 1e300, 1e300, 1e-300}, "9e+300"},
        {{0.0, -0.0, 5e-324}, "5e-324"},
    };
    for (const Case& c : cases) {
        netplan::CostSum forward, backward;
        for (double v : c.costs) forward.add(v);
        for (auto it = c.costs.rbegin(); it != c.costs.rend(); ++it) backward.add(*it);
        EXPECT_EQ(forward.text(), c.text);
        EXPECT_EQ(backward.text(), c.text);
    }
    netplan::CostSum a, b;
    a.add(0.1);
    b.add(0.2);
    a.add(b);
    EXPECT_EQ(a.value(), 0.3);
}

}  // namespace
