// The single-failure analysis and the link loads of a looped design: a random spanning tree of a
// side x side grid (each point joined to its left or upper neighbour) and one point in ten joined
// to the point below it, as loop links; one point in a hundred a hub. Each demand runs from a
// random point up the tree for 30 to 60 links, its route that tree path.
#include "failures/link_loads.h"
#include "failures/single_failures.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace netplan::failures;

struct Design {
    std::vector<int> id, sup, taille, a, b, origin, destination;
    std::vector<double> volume;
    std::vector<std::int64_t> route_start{0};
    std::vector<int> route_links;
    std::vector<std::int64_t> group_start;
    std::vector<int> group_links;
    NetworkView view() const {
        return {id, sup, taille, a, b, origin, destination, volume, route_start, route_links, group_start, group_links};
    }
};

Design grid_design(int n, int demands) {
    int side = 1;
    while (side * side < n) ++side;
    Design g;
    std::mt19937 rng(42);
    for (int v = 0; v < n; ++v) g.id.push_back(v + 1), g.sup.push_back(v % 100 == 0), g.taille.push_back(1 + v % 97);
    std::vector<int> up_link(n, -1), up(n, -1);  // the tree link toward the first point, its far end
    for (int v = 1; v < n; ++v) {
        const int r = v / side, c = v % side;
        up[v] = r > 0 && (c == 0 || rng() % 2) ? v - side : v - 1;
        up_link[v] = static_cast<int>(g.a.size());
        g.a.push_back(v), g.b.push_back(up[v]);
    }
    for (int k = 0; k < n / 10; ++k) {
        const int v = static_cast<int>(rng() % n);
        if (v + side < n) g.a.push_back(v), g.b.push_back(v + side);
    }
    for (int d = 0; d < demands; ++d) {
        int v = static_cast<int>(rng() % n);
        g.origin.push_back(v);
        for (int steps = 30 + static_cast<int>(rng() % 31); steps > 0 && up[v] >= 0; --steps) {
            g.route_links.push_back(up_link[v]);
            v = up[v];
        }
        g.destination.push_back(v);
        g.volume.push_back(static_cast<double>(rng() % 1000) / 10);  // one decimal
        g.route_start.push_back(static_cast<std::int64_t>(g.route_links.size()));
    }
    return g;
}

double peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024;
}

void BM_AnalyseFailures(benchmark::State& state) {
    const Design g = grid_design(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int rows = 0;
    for (auto _ : state) {
        const FailureAnalysis f = analyse_failures(g.view());
        rows = 0;
        for (const Impact& i : f.link_cut) rows += i.cuts_anything();
        for (const Impact& i : f.point_loss) rows += i.cuts_anything();
        benchmark::DoNotOptimize(f);
    }
    state.counters["links"] = static_cast<double>(g.a.size());
    state.counters["failure_rows"] = rows;
    state.counters["peak_MB"] = peak_mb();  // the process's, generation included
}
BENCHMARK(BM_AnalyseFailures)->Args({100000, 100000})->Args({1000000, 100000})->Unit(benchmark::kMillisecond);

// The deepest trees: one chain of n points closed into a loop at its far half, demands between
// random points.
void BM_AnalyseFailuresChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Design g;
    std::mt19937 rng(7);
    for (int v = 0; v < n; ++v) g.id.push_back(v + 1), g.sup.push_back(v == 0), g.taille.push_back(1);
    for (int v = 1; v < n; ++v) g.a.push_back(v - 1), g.b.push_back(v);
    g.a.push_back(n - 1), g.b.push_back(n / 2);
    for (int d = 0; d < state.range(1); ++d)
        g.origin.push_back(static_cast<int>(rng() % n)), g.destination.push_back(static_cast<int>(rng() % n));
    g.route_start.clear();
    for (auto _ : state) benchmark::DoNotOptimize(analyse_failures(g.view()));
}
BENCHMARK(BM_AnalyseFailuresChain)->Args({1000000, 100000})->Unit(benchmark::kMillisecond);

// The same design cut by trenches: each tree link (from a point to its parent) in a trench of its
// own, which half of the tree links hanging from that point and half of the loop links leaving it
// also run along; each loop link in a trench of its own.
void BM_AnalyseTrenchCuts(benchmark::State& state) {
    Design g = grid_design(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int n = static_cast<int>(g.id.size()), m = static_cast<int>(g.a.size());
    std::vector<std::vector<int>> along(n);  // per point: the links sharing the trench toward it
    std::mt19937 rng(5);
    for (int e = 0; e < m; ++e)  // tree links are the first n - 1, from a point to its parent
        if (rng() % 2) along[e < n - 1 ? g.b[e] : g.a[e]].push_back(e);
    g.group_start = {0};
    for (int e = 0; e < m; ++e) {
        g.group_links.push_back(e);
        if (e < n - 1)
            for (int f : along[g.a[e]])
                if (f != e) g.group_links.push_back(f);
        g.group_start.push_back(static_cast<std::int64_t>(g.group_links.size()));
    }
    int rows = 0;
    for (auto _ : state) {
        const FailureAnalysis f = analyse_failures(g.view());
        rows = 0;
        for (const Impact& i : f.group_cut) rows += i.cuts_anything();
        benchmark::DoNotOptimize(f);
    }
    state.counters["trenches"] = static_cast<double>(g.group_start.size() - 1);
    state.counters["links_in_trenches"] = static_cast<double>(g.group_links.size());
    state.counters["cutting"] = rows;
    state.counters["peak_MB"] = peak_mb();
}
BENCHMARK(BM_AnalyseTrenchCuts)->Args({100000, 100000})->Args({1000000, 100000})->Unit(benchmark::kMillisecond);

void BM_LinkLoads(benchmark::State& state) {
    const Design g = grid_design(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(link_loads(g.view()));
    state.counters["route_links"] = static_cast<double>(g.route_links.size());
}
BENCHMARK(BM_LinkLoads)->Args({100000, 100000})->Args({1000000, 100000})->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
