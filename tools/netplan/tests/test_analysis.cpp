// The points on a loop of the designed network, which the summary and the map report.
#include "stages/analysis.h"

#include <gtest/gtest.h>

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

TEST(CountDemands, RoutedSamePointNoPath) {
    const Points p = points(4);
    const auto c = netplan::count_demands(p, links({{1, 2}, {2, 3}}),
                                          netplan::Demands{{10, 30, 20, 40}, {30, 10, 20, 10}});
    EXPECT_EQ(c.routed, 2);
    EXPECT_EQ(c.same_point, 1);
    EXPECT_EQ(c.no_path, 1);
}

}  // namespace
