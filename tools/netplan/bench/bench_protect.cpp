// bench_protect: loops that protect points against the loss of any one point, beside those that
// protect links, on k-nearest geometric networks: each looping's cost, its bound and its gap.
#include "knn_network.h"

#include "planning/optimal_looping.h"
#include "planning/point_looping.h"
#include "stages/stages.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using netplan::LoopingTable;

LoopingTable stop_points(int pct) {
    netplan::LoopingOptions o;
    o.stop_points = pct;
    return netplan::to_table(o);
}

struct Case {
    netplan::Input in;
    netplan::Design d;
    netplan::Links current;
};

const Case& network(int n, int pct) {
    static std::map<std::pair<int, int>, Case> made;
    auto it = made.find({n, pct});
    if (it == made.end()) {
        Case c;
        c.in = netplan::bench::knn_network(n, 6, 1);
        c.d = netplan::run_stages(c.in, stop_points(pct));
        c.current = c.in.built;
        c.current.append(c.d.tree);
        it = made.emplace(std::make_pair(n, pct), std::move(c)).first;
    }
    return it->second;
}

void report(benchmark::State& state, const netplan::planning::LoopingReport& r) {
    state.counters["cost"] = r.cost;
    state.counters["bound"] = r.lower_bound;
    state.counters["gap_pct"] = r.gap_percent;
    state.counters["proven"] = r.proven;
    state.counters["solver_s"] = r.solver_seconds;
}

// Arguments: points, --stop-points, time limit (s); protect: 0 links, 1 points.
template <bool kOptimal>
void BM_Looping(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), pct = static_cast<int>(state.range(1));
    const double seconds = static_cast<double>(state.range(2));
    const bool points = state.range(3) != 0;
    const Case& c = network(n, pct);
    namespace pl = netplan::planning;
    pl::LoopingReport r;
    for (auto _ : state) {
        if (points)
            r = (kOptimal ? pl::optimal_point_looping : pl::greedy_point_looping)(
                    c.in.points, c.current, c.d.available, stop_points(pct), seconds)
                    .report;
        else if (kOptimal)
            r = pl::optimal_looping(c.in.points, c.current, c.d.available, stop_points(pct), seconds, &c.d.loops)
                    .report;
        else
            r = pl::greedy_gap(c.in.points, c.current, c.d.available, c.d.loops, stop_points(pct), seconds);
    }
    report(state, r);
}

}  // namespace

BENCHMARK(BM_Looping<true>)->Name("BM_OptimalLooping")
    ->Args({2000, 80, 60, 0})->Args({2000, 80, 60, 1})->Args({10000, 80, 60, 0})->Args({10000, 80, 60, 1})
    ->Args({10000, 100, 60, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Looping<false>)->Name("BM_GreedyLooping")
    ->Args({2000, 80, 3, 0})->Args({2000, 80, 3, 1})->Args({10000, 80, 3, 0})->Args({10000, 80, 3, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
