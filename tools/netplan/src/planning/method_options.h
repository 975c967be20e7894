// method_options.h -- the command line's choice of looping method (--looping, --time-limit).
// Header-only: only the netplan command links CLI11.
#pragma once

#include "planning/design_looping.h"
#include "planning/looping_report.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace netplan::planning {

// The longest --time-limit accepted, in seconds.
constexpr double kMaxTimeLimit = 86400;

struct LoopingFlags {
    std::string method = "greedy";
    double time_limit = 0;
    CLI::Option* limit = nullptr;
};

inline void add_method_options(CLI::App* design, LoopingFlags& f) {
    design->add_option("--looping", f.method,
                       "greedy (the default): Bouclage adds the best-scored link at a time and stops "
                       "a sub-network at the first target reached; optimal: the cheapest links that "
                       "reach every switched-on target at once in each sub-network (with none, put "
                       "on a loop every point that can be), solved with CBC; a target beyond reach "
                       "asks for all that can be reached")
        ->check(CLI::IsMember({"greedy", "optimal"}).description(""))
        ->type_name("greedy|optimal");
    f.limit = design->add_option("--time-limit", f.time_limit,
                                 "seconds the looping's solver step may take, more than 0 and at most "
                                 "86400 (24 hours): for the optimal looping (default 60; when reached, "
                                 "the best loops so far and their gap, never dearer than Bouclage's), "
                                 "or for the bound of a greedy run (default 3; when reached, the best "
                                 "bound so far)")
                  ->type_name("S")
                  ->check(CLI::Validator(
                      [](std::string& text) -> std::string {
                          double v = 0;
                          if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || !(v > 0) ||
                              v > kMaxTimeLimit)
                              return "'" + text + "' is not a number of seconds more than 0 and at "
                                     "most 86400 (24 hours)";
                          return "";
                      },
                      ""));
}

// Throws std::invalid_argument when the choice cannot run with this table.
inline LoopingChoice looping_choice(const LoopingTable& table, const LoopingFlags& f) {
    LoopingChoice c;
    c.optimal = f.method == "optimal";
    if (f.limit->count()) c.time_limit = f.time_limit;
    const std::string why = refusal(table, c);
    if (!why.empty()) throw std::invalid_argument(why);
    return c;
}

}  // namespace netplan::planning
