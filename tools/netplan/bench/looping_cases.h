// looping_cases.h -- the looping benchmarks' networks: a k-nearest geometric network of n points,
// designed once per (n, --stop-points) and kept for every run, with its current links (built,
// then tree) and the counters of a looping's report.
#pragma once

#include "knn_network.h"

#include "planning/looping_report.h"
#include "stages/stages.h"

#include <benchmark/benchmark.h>

#include <map>
#include <utility>

namespace netplan::bench {

inline LoopingTable stop_points(int pct) {
    LoopingOptions o;
    o.stop_points = pct;
    return to_table(o);
}

struct LoopingCase {
    Input in;
    Design d;
    Links current;  // built, then tree
};

inline const LoopingCase& looping_case(int n, int pct) {
    static std::map<std::pair<int, int>, LoopingCase> made;
    auto it = made.find({n, pct});
    if (it == made.end()) {
        LoopingCase c;
        c.in = knn_network(n, 6, 1);
        c.d = run_stages(c.in, stop_points(pct));
        c.current = c.in.built;
        c.current.append(c.d.tree);
        it = made.emplace(std::make_pair(n, pct), std::move(c)).first;
    }
    return it->second;
}

// Cost, bound, gap, proof and the solver's seconds of a looping.
inline void report_looping(benchmark::State& state, const planning::LoopingReport& r) {
    state.counters["cost"] = r.cost;
    state.counters["bound"] = r.lower_bound;
    state.counters["gap_pct"] = r.gap_percent;
    state.counters["proven"] = r.proven;
    state.counters["solver_s"] = r.solver_seconds;
}

}  // namespace netplan::bench
