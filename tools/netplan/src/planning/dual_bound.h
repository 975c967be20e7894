// dual_bound.h -- a lower bound on the covering program that holds at any moment of its search:
// the Lagrangian of its linear relaxation, improved by subgradient steps until a deadline.
#pragma once

#include "planning/cover_problem.h"

#include <chrono>
#include <vector>

namespace netplan::planning {

// The relaxation has x_j in [0, 1] per column, y_i in [0, 1] per optional row, and rows
//   required r:  sum_{j in r} x_j >= 1            (multiplier u_r >= 0)
//   optional i:  sum_{j in i} x_j - y_i >= 0      (v_i >= 0)
//   partial k:   sum_i min(1, a_ik / rhs_k) y_i >= 1   (w_k >= 0)
// For any multipliers >= 0, sum u + sum w + sum_j min(0, reduced cost of x_j) + sum_i min(0,
// reduced cost of y_i) is at most the relaxation's optimum, hence at most every answer's cost.
// `cost` is per column (0 or more; the program's own or scaled ones), `upper` the cost of a known
// answer (to size the steps). Returns the best such bound found before `deadline` (0 at least).
double dual_bound(const CoverProblem& p, const std::vector<double>& cost, double upper,
                  std::chrono::steady_clock::time_point deadline);

}  // namespace netplan::planning
