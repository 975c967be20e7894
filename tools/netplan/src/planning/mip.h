// mip.h -- a small mixed-integer program handed to COIN-OR CBC in a process of its own, within a
// time limit (as solve_cover does for the covering program).
#pragma once

#include "planning/isolated_run.h"

#include <string>
#include <utility>
#include <vector>

namespace netplan::planning {

// Minimise cost . x subject to row_lo <= A x <= row_hi and lo <= x <= hi.
struct Mip {
    std::vector<double> cost, lo, hi;
    std::vector<char> integer;
    std::vector<std::vector<std::pair<int, double>>> rows;  // per row: (column, coefficient)
    std::vector<double> row_lo, row_hi;
    int add_column(double c, double l, double h, bool is_integer) {
        cost.push_back(c), lo.push_back(l), hi.push_back(h), integer.push_back(is_integer);
        return static_cast<int>(cost.size()) - 1;
    }
    void add_row(std::vector<std::pair<int, double>> entries, double l, double h) {
        rows.push_back(std::move(entries)), row_lo.push_back(l), row_hi.push_back(h);
    }
};

struct MipAnswer {
    bool has_answer = false, proven = false, limit_hit = false;
    double bound = 0;        // on every answer's cost; -infinity when CBC has none
    std::vector<double> x;   // when has_answer
    std::vector<double> reduced;  // per column, its reduced cost: a relaxation's answer only
    std::string failure;     // why CBC gave nothing ("" when it ran)
};

// Row bounds at or beyond this are none.
constexpr double kNoBound = 1e30;

// Branch and cut from `start` (a value per column, or empty), CBC killed half a second past
// `seconds`; with no integer column, CLP's primal simplex alone. Threads working beside it hold `gate` (run_isolated).
MipAnswer solve_mip(const Mip& p, double seconds, const std::vector<double>& start,
                    ForkGate* gate = nullptr);

}  // namespace netplan::planning
