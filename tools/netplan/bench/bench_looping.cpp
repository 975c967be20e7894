// bench_looping: netplan's optimal looping (covering program, reductions, CBC) and the bound of a
// greedy looping, on random geometric networks with the 6 nearest points as candidates.
#include "looping_cases.h"

#include "planning/optimal_looping.h"

#include <benchmark/benchmark.h>

namespace {

using netplan::LoopingTable;
using netplan::bench::stop_points;
using Case = netplan::bench::LoopingCase;

const Case& network(int n, int pct) { return netplan::bench::looping_case(n, pct); }

void report(benchmark::State& state, const netplan::planning::LoopingReport& r) {
    netplan::bench::report_looping(state, r);
    state.counters["bound_per_cost"] = r.cost > 0 ? r.lower_bound / r.cost : 1;
}

void BM_OptimalLooping(benchmark::State& state) {
    const Case& c = network(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    netplan::planning::LoopingReport r;
    for (auto _ : state)
        r = netplan::planning::optimal_looping(c.in.points, c.current, c.d.available,
                                               stop_points(static_cast<int>(state.range(1))),
                                               static_cast<double>(state.range(2)), &c.d.loops)
                .report;
    report(state, r);
}

void BM_GreedyGap(benchmark::State& state) {
    const Case& c = network(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    netplan::planning::LoopingReport r;
    for (auto _ : state)
        r = netplan::planning::greedy_gap(c.in.points, c.current, c.d.available, c.d.loops,
                                          stop_points(static_cast<int>(state.range(1))),
                                          static_cast<double>(state.range(2)));
    report(state, r);
}

}  // namespace

// Arguments: points, --stop-points, time limit (s). The greedy bound at its default 3 s and at
// 10 s; the optimal looping stopped by its limit (from Bouclage's loops) and given the time.
BENCHMARK(BM_OptimalLooping)->Args({2000, 100, 30})->Args({10000, 100, 30})->Args({2000, 80, 30})
    ->Args({10000, 80, 10})->Args({100000, 80, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GreedyGap)->Args({2000, 100, 30})->Args({10000, 100, 30})->Args({2000, 80, 30})
    ->Args({10000, 100, 3})->Args({10000, 80, 3})->Args({100000, 80, 3})->Args({100000, 80, 10})
    ->Args({100000, 100, 10})->Args({100000, 80, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
