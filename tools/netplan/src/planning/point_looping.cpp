#include "planning/point_looping.h"

#include "base/cost_sum.h"

#include <chrono>

namespace netplan::planning {
namespace {

using clock = std::chrono::steady_clock;

double seconds_since(clock::time_point t0) {
    return std::chrono::duration<double>(clock::now() - t0).count();
}

Links rows(const Links& available, const std::vector<int>& links) {
    Links out;
    for (int e : links) out.add(available.a[e], available.b[e], available.cost[e]);
    return out;
}

// Summed as the summary sums the loop links: exactly, rounded once.
double exact_cost(const Links& l) {
    CostSum s;
    for (double c : l.cost) s.add(c);
    return s.value();
}

void fill(LoopingReport& r, const Links& loops, const ProtectionSolved& s, double seconds,
          clock::time_point t0) {
    r.time_limit = seconds;
    r.cost = exact_cost(loops);
    if (!s.failure.empty()) {
        r.no_bound = s.failure;
        r.gap_percent = gap_percent(r.cost, 0);
    } else {
        r.lower_bound = std::min(r.cost, s.bound);
        r.gap_percent = gap_percent(r.cost, r.lower_bound);
        r.proven = s.proven || r.lower_bound == r.cost;
    }
    r.limit_hit = s.limit_hit;
    r.solver_seconds = seconds_since(t0);
}

}  // namespace

std::string points_refusal(const LoopingOptions& o) {
    if (!o.hubs_on_one_loop) return "";
    return "--protect points measures protection on the designed network itself; --hubs-on-one-loop "
           "(looping entry " + std::to_string(NETSTAGE2_SUP_ON_ONE_LOOP) + " = 1) is for --protect "
           "links only";
}

OptimalLooping greedy_point_looping(const Points& points, const Links& current, const Links& available,
                                    const LoopingTable& table, double seconds) {
    const auto t0 = clock::now();
    const PointModel m = point_model(points, current, available, options_of(table).large_size);
    const std::vector<int> greedy = greedy_protection(m, point_targets(m, table), available);
    OptimalLooping o;
    o.loops = rows(available, greedy);
    const double left = seconds - seconds_since(t0);
    const ProtectionSolved s = solve_protection(m, point_targets_reached(m, table, greedy), available,
                                                greedy, left, false);
    fill(o.report, o.loops, s, seconds, t0);
    return o;
}

OptimalLooping optimal_point_looping(const Points& points, const Links& current, const Links& available,
                                     const LoopingTable& table, double seconds) {
    const auto t0 = clock::now();
    const PointModel m = point_model(points, current, available, options_of(table).large_size);
    const Targets t = point_targets(m, table);
    const std::vector<int> greedy = greedy_protection(m, t, available);
    const ProtectionSolved s = solve_protection(m, t, available, greedy, seconds - seconds_since(t0));
    OptimalLooping o;
    o.loops = rows(available, s.links);
    o.report.answer = s.from_solver ? "solver" : "greedy_cover";
    fill(o.report, o.loops, s, seconds, t0);
    return o;
}

}  // namespace netplan::planning
