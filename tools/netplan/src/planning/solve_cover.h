// solve_cover.h -- the covering program solved: a quick greedy answer, then COIN-OR CBC's branch
// and cut from it, within a time limit.
#pragma once

#include "planning/cover_problem.h"
#include "planning/isolated_run.h"

#include <string>
#include <vector>

namespace netplan::planning {

struct CoverSolution {
    std::vector<int> columns;  // chosen, ascending; they satisfy every row and constraint
    double cost = 0;           // of those columns (the fixed links not included)
    double bound = 0;          // no answer costs less (the fixed links not included)
    bool proven = false;       // cost is the optimum (within CBC's tolerances)
    bool limit_hit = false;    // the time limit stopped the search
    double seconds = 0;
    std::string failure;       // why the solver gave nothing ("" when it did): bound is then 0
    enum From { kSolver, kStart, kGreedy } from = kGreedy;  // whose columns: CBC's, the start's, greedy_cover's
};

// Cheapest cost per newly covered share first, then every column that is no longer needed
// removed, dearest first. Always feasible when the program is.
std::vector<int> greedy_cover(const CoverProblem& p);

// Branch and cut from `start` (columns) when it satisfies the program, else from the greedy
// answer, on costs scaled by a power of two (see scale()). The answer returned is the cheapest
// found (the start's unless CBC finds one strictly cheaper), the bound CBC's (0 when it has none).
// CBC runs in a process of its own, killed half a second past the limit: when it cannot finish
// its root relaxation in time (it solves it whole), the start is returned. A solver that fails
// or aborts leaves `failure` set. Threads working beside it meanwhile hold `gate` (run_isolated).
CoverSolution solve_cover(const CoverProblem& p, double time_limit_seconds,
                          const std::vector<int>& start = {}, ForkGate* gate = nullptr);

}  // namespace netplan::planning
