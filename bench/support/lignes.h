// lignes.h -- what the benchmarks report of one call: the rows it wrote and its heap peak.
#ifndef NETSTAGE_BENCH_LIGNES_H
#define NETSTAGE_BENCH_LIGNES_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "heap_count.h"

namespace netstage::bench {

// The host's output rows, costs marked -1.0 so that the rows written can be counted afterwards (the
// benchmark networks have no negative cost).
struct Lignes {
    std::vector<int> res1, res2;
    std::vector<double> respoi;
    explicit Lignes(std::size_t n) : res1(n), res2(n), respoi(n, -1.0) {}
    void marque() { respoi.assign(respoi.size(), -1.0); }
    // Counters rows and cost: the rows written and their total cost, equal for every
    // implementation of one entry point on one network.
    void compte(benchmark::State& state) const {
        double total = 0;
        std::size_t k = 0;
        while (k < respoi.size() && respoi[k] >= 0) total += respoi[k++];
        state.counters["rows"] = static_cast<double>(k);
        state.counters["cost"] = total;
    }
};

// Counter peak_MB, when the heap is counted: the largest heap peak of one call.
inline void rapporte_pic(benchmark::State& state, std::int64_t pic) {
    if (heap_counting()) state.counters["peak_MB"] = static_cast<double>(pic) / (1024.0 * 1024.0);
}

}  // namespace netstage::bench

#endif  // NETSTAGE_BENCH_LIGNES_H
