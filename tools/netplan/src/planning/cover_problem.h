// cover_problem.h -- the covering integer program of one looping, after the reductions that keep
// its optimum and make it small.
#pragma once

#include "planning/covering_model.h"

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace netplan::planning {

// Choose columns (available links) of least total cost such that every required row has a chosen
// column, and each partial constraint c gets at least rhs[c] from the optional rows that have a
// chosen column (each such row gives its amounts). A row stands for one or more open pieces that
// the same links cover.
struct CoverProblem {
    std::vector<int> column_link;                 // per column: the available link's index
    std::vector<double> cost;                     // per column
    std::vector<std::vector<int>> required;       // per required row: its columns, ascending
    struct Optional {
        std::vector<int> columns;                 // ascending
        std::vector<std::pair<int, int64_t>> gives;  // (partial constraint, amount), amount > 0
    };
    std::vector<Optional> optional;
    std::vector<int64_t> rhs;                     // per partial constraint, > 0
    std::vector<int> fixed;                       // links every cheapest looping found here takes
    // Per available link: the column that stands in for it (itself, or a link no dearer that
    // covers all it still had to cover), -1 when it is fixed or needed for nothing. A set of
    // links that meets the targets gives columns that meet the program.
    std::vector<int> stand_in;
    double fixed_cost = 0;
    // Sizes before and after the reductions, for the report.
    int pieces_before = 0, links_before = 0, merged_rows = 0, dominated_links = 0, forced_links = 0;
};

// The program of reaching `targets` with the available links of `m` (costs from `available`).
// Reductions: pieces that no target needs are left out; pieces covered by the same links become
// one row; a link whose pieces a no dearer link covers as well is dropped (of equal ones the
// first is kept); a link that alone covers a required row, or whose cost is negative, is fixed;
// repeated until nothing changes. Every optimum of the reduced program plus the fixed links is an
// optimum of the whole. Without `reductions`, only the pieces no target needs and the links of
// negative cost are taken out (to compare with).
// The rounds of merging and dominance stop once `deadline` has passed (the program is then only
// larger, with the same optimum); past `give_up`, TimeLimitReached is thrown.
CoverProblem reduce(const CoveringModel& m, const Targets& targets, const Links& available,
                    bool reductions = true,
                    std::chrono::steady_clock::time_point deadline =
                        std::chrono::steady_clock::time_point::max(),
                    std::chrono::steady_clock::time_point give_up =
                        std::chrono::steady_clock::time_point::max());

// True when the columns given (indices) satisfy every row and constraint of `p`.
bool satisfies(const CoverProblem& p, const std::vector<int>& columns);

}  // namespace netplan::planning
