#include "planning/optimal_looping.h"

#include "planning/cover_problem.h"
#include "planning/covering_model.h"
#include "planning/dual_bound.h"
#include "planning/solve_cover.h"
#include "base/cost_sum.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <optional>
#include <thread>

namespace netplan::planning {
namespace {

using clock = std::chrono::steady_clock;

double seconds_to(clock::time_point deadline) {
    return std::chrono::duration<double>(deadline - clock::now()).count();
}

clock::time_point after(double seconds) {
    return clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(
                              std::clamp(seconds, 0.0, 1e9)));
}

double cost_sum(const Links& available, const std::vector<int>& links) {
    CostSum s;
    for (int e : links) s.add(available.cost[e]);
    return s.value();
}

// CBC's limit ends this long before the deadline (its process is killed half a second after).
constexpr double kSolverMargin = 0.25;

struct Solved {
    std::vector<int> links;  // available-link indices, ascending
    CoverSolution solution;
    bool greedy_cover = false;  // the columns are the program's greedy cover
    double bound = 0;           // on every answer's cost, fixed links included
};

// Within `deadline`: the reductions (stopped after half of the time left), then CBC from
// `start` (available links meeting the targets; else from the greedy cover), while the
// Lagrangian bound runs beside them in a thread of its own until CBC ends or the deadline.
Solved solve(const CoveringModel& m, const Targets& t, const Links& available,
             clock::time_point deadline, const std::vector<int>* start_links) {
    static const std::vector<int> none;
    const std::vector<int>& start = start_links ? *start_links : none;
    const PieceDemands demands = piece_demands(m, t);
    std::atomic<bool> stop{false};
    double lagrangian = 0;
    ForkGate gate;  // CBC's process forks while the bound is computed beside it
    std::thread bounding;
    struct Join {  // the thread ends before what it reads, whatever happens here
        std::atomic<bool>& stop;
        std::thread& t;
        ~Join() {
            stop = true;
            if (t.joinable()) t.join();
        }
    } join{stop, bounding};
    auto start_bound = [&](double upper) {
        bounding = std::thread([&, upper] {
            gate.enter();
            try {
                lagrangian = dual_bound(m, demands, available, upper, deadline, &stop, &gate);
            } catch (...) {  // out of memory: no bound but 0
            }
            // The thread ends only when told: a fork meanwhile finds it here, at a checkpoint.
            while (!stop.load()) {
                gate.checkpoint();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            gate.leave();
        });
        while (!gate.entered()) std::this_thread::yield();
    };
    if (start_links) start_bound(cost_sum(available, start));
    // With a start the program may be given up at the deadline; without, it is needed whole.
    std::optional<CoverProblem> reduced;
    try {
        reduced = reduce(m, t, available, true, after(0.5 * seconds_to(deadline)),
                         start_links ? deadline : clock::time_point::max());
    } catch (const TimeLimitReached&) {
    }
    Solved s;
    if (!reduced) {  // the start as it is, with the bound found meanwhile
        stop = true;
        bounding.join();
        s.links = start;
        s.solution.limit_hit = true;
        s.solution.from = CoverSolution::kStart;
        s.bound = lagrangian;
        return s;
    }
    const CoverProblem& p = *reduced;
    std::vector<int> cols;
    for (int e : start)
        if (p.stand_in[e] >= 0) cols.push_back(p.stand_in[e]);
    std::sort(cols.begin(), cols.end());
    cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
    if (!start_links || !satisfies(p, cols)) {
        cols = greedy_cover(p);
        s.greedy_cover = true;
    }
    if (!bounding.joinable()) {
        double c = p.fixed_cost;
        for (int k : cols) c += p.cost[k];
        start_bound(c);
    }
    // CBC is killed half a second past its limit: its limit ends early enough for the step to
    // end soon after the deadline.
    if (const double left = seconds_to(deadline) - kSolverMargin; left > 0.05) {
        s.solution = solve_cover(p, left, cols, &gate);
    } else {  // no time left for CBC: the start as it is
        s.solution.columns = cols;
        for (int k : cols) s.solution.cost += p.cost[k];
        s.solution.from = CoverSolution::kStart;
        s.solution.limit_hit = true;
        s.solution.proven = p.required.empty() && p.rhs.empty();
    }
    s.greedy_cover = s.greedy_cover && s.solution.from != CoverSolution::kSolver;
    stop = true;
    bounding.join();
    s.links = p.fixed;
    for (int c : s.solution.columns) s.links.push_back(p.column_link[c]);
    std::sort(s.links.begin(), s.links.end());
    s.bound = std::max(p.fixed_cost + s.solution.bound, lagrangian);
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

double seconds_since(clock::time_point t0) {
    return std::chrono::duration<double>(clock::now() - t0).count();
}

// Every switched-on target (as `t` gives them) reached by the links.
bool meets(const CoveringModel& m, const Targets& t, const std::vector<int>& links) {
    const std::vector<Amounts> got = reached_with(m, links);
    for (int s = 0; s < m.subnetworks(); ++s)
        for (int q = 0; q < kQuantities; ++q)
            if (got[s][q] < t.need[s][q]) return false;
    return true;
}

}  // namespace

OptimalLooping optimal_looping(const Points& points, const Links& current, const Links& available,
                               const LoopingTable& table, double time_limit_seconds,
                               const Links* greedy) {
    const auto t0 = clock::now();
    const auto deadline = after(time_limit_seconds);
    OptimalLooping o;
    LoopingReport& r = o.report;
    r.time_limit = time_limit_seconds;
    CoveringModel m;
    try {
        m = covering_model(points, current, available, options_of(table).large_size,
                           greedy ? deadline : clock::time_point::max());
    } catch (const TimeLimitReached&) {
        o.loops = *greedy;
        r.answer = "greedy";
        r.cost = exact_cost(o.loops);
        r.gap_percent = gap_percent(r.cost, 0);
        r.limit_hit = true;
        r.solver_seconds = seconds_since(t0);
        return o;
    }
    const Targets targets = targets_from_table(m, table);
    std::vector<int> start;
    bool greedy_meets = false;
    if (greedy) {
        start = rows_of(available, *greedy);
        greedy_meets = static_cast<int>(start.size()) == greedy->size() && meets(m, targets, start);
    }
    const Solved s = solve(m, targets, available, deadline, greedy_meets ? &start : nullptr);
    if (!s.solution.failure.empty())
        throw std::runtime_error("the optimal looping could not be solved: " + s.solution.failure);

    // Most points put on a loop first (counted alone, as if each were the only loop link); ties
    // in input order.
    std::vector<std::pair<int64_t, int>> order;
    for (int e : s.links) {
        int64_t pts = 0;
        for (int p : m.cover[e]) pts += m.holds[p][kPoints];
        order.push_back({-pts, e});
    }
    std::sort(order.begin(), order.end());
    for (auto [neg, e] : order) o.loops.add(available.a[e], available.b[e], available.cost[e]);
    r.cost = exact_cost(o.loops);
    r.answer = s.greedy_cover ? "greedy_cover" : "solver";
    if (greedy_meets && exact_cost(*greedy) <= r.cost) {  // never dearer than Bouclage's
        o.loops = *greedy;
        r.cost = exact_cost(o.loops);
        r.answer = "greedy";
    }
    // The solver sums in its own order: a proven optimum is the loops' cost.
    const bool proven = s.solution.proven && r.answer != "greedy";
    r.lower_bound = proven ? r.cost : std::min(r.cost, s.bound);
    r.gap_percent = gap_percent(r.cost, r.lower_bound);
    r.proven = proven || r.lower_bound == r.cost;
    r.limit_hit = s.solution.limit_hit;
    r.solver_seconds = seconds_since(t0);
    return o;
}

LoopingReport greedy_gap(const Points& points, const Links& current, const Links& available,
                         const Links& loops, const LoopingTable& table, double time_limit_seconds) {
    const auto t0 = clock::now();
    const auto deadline = after(time_limit_seconds);
    LoopingReport r;
    r.time_limit = time_limit_seconds;
    r.cost = exact_cost(loops);
    CoveringModel m;
    try {
        m = covering_model(points, current, available, options_of(table).large_size, deadline);
    } catch (const CoveringTooLarge& e) {
        r.no_bound = e.what();
        r.gap_percent = gap_percent(r.cost, 0);
        r.solver_seconds = seconds_since(t0);
        return r;
    } catch (const TimeLimitReached&) {
        r.gap_percent = gap_percent(r.cost, 0);
        r.limit_hit = true;
        r.solver_seconds = seconds_since(t0);
        return r;
    }
    const std::vector<int> rows = rows_of(available, loops);
    const Targets targets = targets_reached(m, table, rows);
    const Solved s = solve(m, targets, available, deadline, &rows);
    if (!s.solution.failure.empty()) {
        r.no_bound = s.solution.failure;
        r.gap_percent = gap_percent(r.cost, 0);
        r.solver_seconds = seconds_since(t0);
        return r;
    }
    r.lower_bound = std::min(r.cost, s.bound);
    r.gap_percent = gap_percent(r.cost, r.lower_bound);
    r.proven = s.solution.proven;
    r.limit_hit = s.solution.limit_hit;
    r.solver_seconds = seconds_since(t0);
    return r;
}

}  // namespace netplan::planning
