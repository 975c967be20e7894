// The candidates left after the tree (not_in_tree) at 10^6 candidate links over 2 * 10^5 points,
// against the std::map bookkeeping it replaced, with the Kruskal call that precedes it for scale;
// and the exact sum of those 10^6 costs (CostSum), as the summary takes it.
#include "base/cost_sum.h"
#include "stages/tree_split.h"

#include <netstage/netstage1.h>

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <vector>

namespace {

using netplan::Links;

struct Network {
    std::vector<int> ids, labels;
    Links candidates, tree;
};

// Random candidates over n points (costs with two decimals, some repeated), and their tree.
const Network& network() {
    static const Network net = [] {
        const int n = 200000, links = 1000000;
        Network w;
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int> point(1, n), cents(1, 100000);
        for (int i = 1; i <= n; ++i) w.ids.push_back(i), w.labels.push_back(i);
        for (int i = 1; i < n; ++i) w.candidates.add(i, i + 1, cents(rng) / 100.0);  // connected
        while (w.candidates.size() < links) w.candidates.add(point(rng), point(rng), cents(rng) / 100.0);
        const int room = netstage1_kruskal_room(n);
        std::vector<int> r1(room, 0), r2(room, 0), labels = w.labels;
        std::vector<double> rw(room, 0.0);
        Links c = w.candidates;
        Kruskal(w.ids.data(), labels.data(), r1.data(), r2.data(), rw.data(), c.a.data(), c.b.data(),
                c.cost.data(), n, c.size());
        for (int i = 0; i < room; ++i) w.tree.add(r1[i], r2[i], rw[i]);
        return w;
    }();
    return net;
}

// The bookkeeping as netplan did it before: a std::map from (id1, id2) to candidate positions.
Links map_not_in_tree(const Links& cand, const Links& tree) {
    std::map<std::pair<int, int>, std::vector<int>> at;
    for (int i = 0; i < cand.size(); ++i) at[{cand.a[i], cand.b[i]}].push_back(i);
    std::vector<bool> taken(cand.size(), false);
    for (int t = 0; t < tree.size(); ++t)
        for (int i : at[{tree.a[t], tree.b[t]}])
            if (!taken[i] && cand.cost[i] == tree.cost[t]) {
                taken[i] = true;
                break;
            }
    Links out;
    for (int i = 0; i < cand.size(); ++i)
        if (!taken[i]) out.add(cand.a[i], cand.b[i], cand.cost[i]);
    return out;
}

void BM_NotInTree(benchmark::State& state) {
    const Network& w = network();
    for (auto _ : state) benchmark::DoNotOptimize(netplan::not_in_tree(w.candidates, w.tree));
    state.counters["left"] = static_cast<double>(netplan::not_in_tree(w.candidates, w.tree).size());
}

void BM_MapNotInTree(benchmark::State& state) {
    const Network& w = network();
    for (auto _ : state) benchmark::DoNotOptimize(map_not_in_tree(w.candidates, w.tree));
    state.counters["left"] = static_cast<double>(map_not_in_tree(w.candidates, w.tree).size());
}

void BM_Kruskal(benchmark::State& state) {
    const Network& w = network();
    const int n = static_cast<int>(w.ids.size()), room = netstage1_kruskal_room(n);
    std::vector<int> r1(room), r2(room), ids = w.ids;
    std::vector<double> rw(room);
    for (auto _ : state) {
        std::vector<int> labels = w.labels;
        Links c = w.candidates;
        Kruskal(ids.data(), labels.data(), r1.data(), r2.data(), rw.data(), c.a.data(), c.b.data(),
                c.cost.data(), n, c.size());
        benchmark::DoNotOptimize(r1.data());
    }
}

void BM_CostSum(benchmark::State& state) {
    const Network& w = network();
    for (auto _ : state) {
        netplan::CostSum sum;
        for (double c : w.candidates.cost) sum.add(c);
        benchmark::DoNotOptimize(sum.value());
    }
}

BENCHMARK(BM_NotInTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapNotInTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kruskal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CostSum)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
