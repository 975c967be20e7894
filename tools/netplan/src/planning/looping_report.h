// looping_report.h -- how the loops were chosen and how far their cost may be from the cheapest
// looping that reaches as much.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace netplan::planning {

// The longest time limit accepted, in seconds.
constexpr double kMaxTimeLimit = 86400;

// What the loops must hold the targets against: the cut of any one link (a point counts when it
// lies on a loop), or the loss of any one point (a point counts when it shares a block with its
// sub-network's main loop, see point_model.h).
enum class Protect { kLinks, kPoints };

// "links", "points": --protect's values, summary.json's looping.protect.
const char* protect_name(Protect p);

// The protection of that name; nullopt when there is none.
std::optional<Protect> find_protect(std::string_view name);

// The looping method of a design run, by its name in looping_methods(); the default one is named
// here. The time limit bounds the method's solver step (its default_seconds when not given).
struct LoopingChoice {
    std::string method = "greedy";
    std::optional<double> time_limit;  // seconds
    Protect protect = Protect::kLinks;
};

struct LoopingReport {
    std::string method = LoopingChoice{}.method;  // the name of the method that made the loops
    Protect protect = Protect::kLinks;              // what its targets hold against
    double cost = 0;                // of the loop links
    double lower_bound = 0;         // no looping that reaches (protects) as much costs less
    double gap_percent = 0;         // how far above lower_bound cost may be (see gap_percent())
    double solver_seconds = 0;
    bool proven = false;            // lower_bound is the optimum's cost
    bool limit_hit = false;         // the time limit stopped the solver
    std::string no_bound;           // why only the trivial bound 0 is known ("" when it is not so)
    double time_limit = 0;          // seconds the solver was given
    // The bound is worth reading: at least half the loops' cost (or the loops are free).
    bool bound_reached() const { return no_bound.empty() && (cost <= 0 || lower_bound >= 0.5 * cost); }
    // Optimal only: whose loops were returned: "solver" (the covering program's answer, cheaper
    // than Bouclage's), "greedy" (Bouclage's, which meet every target and cost no more than any
    // answer found) or "greedy_cover" (the program's greedy cover, when Bouclage's miss a target
    // and the solver found nothing cheaper).
    std::string answer;
};

// 100 (cost - bound) / bound; when the bound is 0, 0 for a free looping and 100 otherwise.
double gap_percent(double cost, double bound);

// One line for the terminal, e.g. "loops cost at most 17.9% above the cheapest possible", or
// "bound not reached in 3 s" when the bound is not worth reading.
void print_looping_line(std::FILE* out, const LoopingReport& r);

}  // namespace netplan::planning
