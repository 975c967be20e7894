// dual_bound.h -- a lower bound on the covering program that holds at any moment of its search:
// the Lagrangian of its linear relaxation, improved by subgradient steps until a deadline, each
// step a walk of the forest of bridges (links' paths priced and counted from prefix sums), never
// of the links' covers.
#pragma once

#include "planning/isolated_run.h"

#include "inputs/network.h"
#include "planning/covering_model.h"

#include <atomic>
#include <chrono>

namespace netplan::planning {

// The relaxation has x_e in [0, 1] per available link that covers some piece and, per piece i
// that gives to partial constraint k, y_ik in [0, 1]; its rows are
//   required piece i:  sum_{e covers i} x_e >= 1          (multiplier u_i >= 0)
//   giving piece ik:   y_ik <= sum_{e covers i} x_e       (v_ik >= 0)
//   partial k:         sum_i min(1, a_ik / rhs_k) y_ik >= 1   (kept whole: a fractional knapsack)
// (one y per piece and constraint relaxes nothing: a piece's y_ik can all take its cover's value).
// For any multipliers >= 0, sum u + sum_e min(0, cost_e - the prices on e's path) + sum_k (the
// cheapest knapsack of k at prices v_.k) is at most the relaxation's optimum, hence at most the
// cost of every set of links that meets `d`; its maximum is the relaxation's optimum. The costs
// are scaled by a power of two inside, and the path prices' rounding is allowed for.
// `upper` is the cost of a known answer (it sizes the steps). Returns the best such bound found
// before `deadline` or `stop` (0 at least, at most `upper`). A thread that runs it beside a fork
// holds `gate` (entered by that thread) and passes it: its steps are checkpoints of the gate.
double dual_bound(const CoveringModel& m, const PieceDemands& d, const Links& available,
                  double upper, std::chrono::steady_clock::time_point deadline,
                  const std::atomic<bool>* stop = nullptr, ForkGate* gate = nullptr);

}  // namespace netplan::planning
