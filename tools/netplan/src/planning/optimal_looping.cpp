#include "planning/optimal_looping.h"

#include "planning/cover_problem.h"
#include "planning/covering_model.h"
#include "planning/solve_cover.h"
#include "reports/cost_sum.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace netplan::planning {
namespace {

struct Solved {
    std::vector<int> links;  // available-link indices, ascending
    CoverSolution solution;
    double fixed_cost = 0;
};

Solved solve(const CoveringModel& m, const Targets& t, const Links& available, double seconds) {
    const CoverProblem p = reduce(m, t, available);
    Solved s;
    s.solution = solve_cover(p, seconds);
    s.fixed_cost = p.fixed_cost;
    s.links = p.fixed;
    for (int c : s.solution.columns) s.links.push_back(p.column_link[c]);
    std::sort(s.links.begin(), s.links.end());
    return s;
}

// The available link behind each row of `loops`: the first unused one with the same ends, in the
// same orientation, and the same cost.
std::vector<int> rows_of(const Links& available, const Links& loops) {
    std::map<std::pair<int, int>, std::vector<int>> at;
    for (int i = 0; i < available.size(); ++i) at[{available.a[i], available.b[i]}].push_back(i);
    std::vector<bool> used(available.size(), false);
    std::vector<int> out;
    for (int r = 0; r < loops.size(); ++r)
        for (int i : at[{loops.a[r], loops.b[r]}])
            if (!used[i] && available.cost[i] == loops.cost[r]) {
                used[i] = true;
                out.push_back(i);
                break;
            }
    return out;
}

// Summed as the summary sums the loop links: exactly, rounded once.
double exact_cost(const Links& l) {
    CostSum s;
    for (double c : l.cost) s.add(c);
    return s.value();
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

OptimalLooping optimal_looping(const Points& points, const Links& current, const Links& available,
                               const LoopingTable& table, double time_limit_seconds) {
    const auto t0 = std::chrono::steady_clock::now();
    const CoveringModel m = covering_model(points, current, available, table[6]);
    const Solved s = solve(m, targets_from_table(m, table), available, time_limit_seconds);

    // Most points put on a loop first (counted alone, as if each were the only loop link); ties
    // in input order.
    std::vector<std::pair<int64_t, int>> order;
    for (int e : s.links) {
        int64_t pts = 0;
        for (int p : m.cover[e]) pts += m.holds[p][kPoints];
        order.push_back({-pts, e});
    }
    std::sort(order.begin(), order.end());
    OptimalLooping o;
    for (auto [neg, e] : order) o.loops.add(available.a[e], available.b[e], available.cost[e]);
    LoopingReport& r = o.report;
    r.method = "optimal";
    r.cost = exact_cost(o.loops);
    // The solver sums in its own order: a proven optimum is the loops' cost.
    r.lower_bound = s.solution.proven ? r.cost : std::min(r.cost, s.fixed_cost + s.solution.bound);
    r.gap_percent = gap_percent(r.cost, r.lower_bound);
    r.proven = s.solution.proven;
    r.limit_hit = s.solution.limit_hit;
    r.solver_seconds = seconds_since(t0);
    return o;
}

LoopingReport greedy_gap(const Points& points, const Links& current, const Links& available,
                         const Links& loops, const LoopingTable& table, double time_limit_seconds) {
    const auto t0 = std::chrono::steady_clock::now();
    LoopingReport r;
    r.method = "greedy";
    r.cost = exact_cost(loops);
    CoveringModel m;
    try {
        m = covering_model(points, current, available, table[6]);
    } catch (const CoveringTooLarge& e) {
        r.no_bound = e.what();
        r.gap_percent = gap_percent(r.cost, 0);
        r.solver_seconds = seconds_since(t0);
        return r;
    }
    const Solved s = solve(m, targets_reached(m, table, rows_of(available, loops)), available,
                           time_limit_seconds);
    r.lower_bound = std::min(r.cost, s.fixed_cost + s.solution.bound);
    r.gap_percent = gap_percent(r.cost, r.lower_bound);
    r.proven = s.solution.proven;
    r.limit_hit = s.solution.limit_hit;
    r.solver_seconds = seconds_since(t0);
    return r;
}

}  // namespace netplan::planning
