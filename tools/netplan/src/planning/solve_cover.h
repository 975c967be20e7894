// solve_cover.h -- the covering program solved: a quick greedy answer, then COIN-OR CBC's branch
// and cut from it, within a time limit.
#pragma once

#include "planning/cover_problem.h"

#include <vector>

namespace netplan::planning {

struct CoverSolution {
    std::vector<int> columns;  // chosen, ascending; they satisfy every row and constraint
    double cost = 0;           // of those columns (the fixed links not included)
    double bound = 0;          // no answer costs less (the fixed links not included)
    bool proven = false;       // cost is the optimum (within CBC's tolerances)
    bool limit_hit = false;    // the time limit stopped the search
    double seconds = 0;
};

// Cheapest cost per newly covered share first, then every column that is no longer needed
// removed, dearest first. Always feasible when the program is.
std::vector<int> greedy_cover(const CoverProblem& p);

// Branch and cut from the greedy answer. The answer returned is the best one found, the bound the
// best one proven (at least the linear relaxation's optimum). CBC solves the root relaxation
// whole before the time limit can stop it, so a large program with partial targets can take
// longer than the limit.
CoverSolution solve_cover(const CoverProblem& p, double time_limit_seconds);

}  // namespace netplan::planning
