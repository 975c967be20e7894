// bench_steiner: the Steiner tree's local search and its dual-ascent bound together, on street
// grids (road-like: 3% of the streets missing, lengths 1 .. 20) from Mehlhorn's tree, as netplan
// hands over the spanning tree's trenches. Counters: the starting and improved costs, the bound
// and the gap between the improved tree and the bound (an upper bound on its gap to the optimum).
#include "street_grid.h"

#include "steiner/mehlhorn.h"
#include "steiner/steiner_tree.h"
#include "steiner/tree_report.h"
#include "steiner/tree.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

namespace st = netplan::steiner;

// Arguments: grid side, terminals.
void BM_SteinerTree(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const st::Graph g = netplan::bench::street_grid(side, side, 0.97, static_cast<int>(state.range(1)), 1);
    const st::Adjacency adj = st::adjacency(g);
    const std::vector<int> start = st::mehlhorn_tree(g, adj, g.terminals);
    st::SteinerResult r;
    for (auto _ : state) r = st::steiner_tree(g, start);
    const st::SteinerReport rep = st::steiner_report(r);
    state.counters["edges"] = static_cast<double>(g.edges.size());
    state.counters["start"] = st::tree_cost(g, start);
    state.counters["pruned_start"] = r.start_cost;
    state.counters["cost"] = r.cost;
    state.counters["bound"] = r.lower_bound;
    state.counters["gap_pct"] = rep.gap_percent;
    state.counters["passes"] = r.passes;
    state.counters["bound_s"] = r.bound_seconds;
}

}  // namespace

BENCHMARK(BM_SteinerTree)->Args({100, 1000})->Args({230, 10000})->Args({720, 100000})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
