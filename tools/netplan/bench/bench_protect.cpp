// bench_protect: loops that protect points against the loss of any one point, beside those that
// protect links, on k-nearest geometric networks: each looping's cost, its bound and its gap.
#include "looping_cases.h"

#include "planning/optimal_looping.h"
#include "planning/point_looping.h"

#include <benchmark/benchmark.h>

namespace {

using netplan::LoopingTable;
using netplan::bench::stop_points;
using Case = netplan::bench::LoopingCase;

const Case& network(int n, int pct) { return netplan::bench::looping_case(n, pct); }

void report(benchmark::State& state, const netplan::planning::LoopingReport& r) {
    netplan::bench::report_looping(state, r);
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
