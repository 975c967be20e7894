// The maps' own work at 10^4 and 10^5 points: the stress layout of a network without coordinates
// (a spanning tree of a jittered grid plus one link in twenty more, like a looped design), and the
// loop coverage curve over 10% of the links added as loops.
#include "maps/layout.h"
#include "measures/analysis.h"
#include "measures/coverage_curve.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct Net {
    std::vector<int> a, b;  // positions: tree links first, then the extra (loop) links
    int tree_links = 0;
};

// A random spanning tree of a side x side grid (each point joined to its left or upper neighbour),
// then extra grid links.
Net grid_design(int n) {
    int side = 1;
    while (side * side < n) ++side;
    Net g;
    std::mt19937 rng(42);
    for (int v = 1; v < n; ++v) {
        const int r = v / side, c = v % side;
        const bool up = r > 0 && (c == 0 || rng() % 2);
        g.a.push_back(v), g.b.push_back(up ? v - side : v - 1);
    }
    g.tree_links = static_cast<int>(g.a.size());
    for (int k = 0; k < n / 10; ++k) {
        const int v = static_cast<int>(rng() % n);
        if (v + side < n) g.a.push_back(v), g.b.push_back(v + side);
    }
    return g;
}

void BM_StressLayout(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Net g = grid_design(n);
    for (auto _ : state) benchmark::DoNotOptimize(netplan::stress_layout(n, g.a, g.b));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StressLayout)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CoverageCurve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Net g = grid_design(n);
    netplan::Points p;
    netplan::Links built, tree, loops;
    for (int i = 0; i < n; ++i) p.id.push_back(i), p.sup.push_back(0), p.taille.push_back(1 + i % 97);
    for (size_t e = 0; e < g.a.size(); ++e)
        (static_cast<int>(e) < g.tree_links ? tree : loops).add(g.a[e], g.b[e], 1.25);
    const auto at = netplan::index_of(p);
    for (auto _ : state) benchmark::DoNotOptimize(netplan::coverage_curve(p, at, built, tree, loops));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CoverageCurve)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
