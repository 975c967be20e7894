// tree_report.h -- the trench tree's entry of a run's summary, shaped as the looping's: how it was
// found, its cost, the proven bound and how far above the bound the cost may be.
#pragma once

#include "steiner/steiner_tree.h"

#include <cstdio>
#include <string>

namespace netplan::steiner {

struct SteinerReport {
    std::string method = "steiner";  // "steiner" (improved) or "spanning" (the libraries' tree)
    double cost = 0;
    double lower_bound = 0;   // no tree joining the sites costs less
    double gap_percent = 0;   // 100 (cost - bound) / bound; 0 for a free tree, 100 when bound is 0
    double seconds = 0;
    bool bound_complete = true;  // false: the dual ascent's time limit stopped it (it holds still)
};
SteinerReport steiner_report(const SteinerResult& r, const std::string& method = "steiner");

// One line for the terminal, e.g. "tree       steiner: trenches cost at most 0.85% above the
// cheapest possible (1.33e+06, bound 1.319e+06), 21.3 s".
void print_tree_line(std::FILE* out, const SteinerReport& r);
// That line without its "tree" column and newline, for the maps.
std::string tree_line_text(const SteinerReport& r);

}  // namespace netplan::steiner
