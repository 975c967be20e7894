// method_options.h -- the command line's choice of looping method (--looping, --time-limit), from
// the rows of looping_methods().
// Header-only: only the netplan command links CLI11.
#pragma once

#include "planning/design_looping.h"
#include "planning/looping_methods.h"
#include "planning/looping_report.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace netplan::planning {

struct LoopingFlags {
    std::string method = LoopingChoice{}.method;
    double time_limit = 0;
    CLI::Option* limit = nullptr;
    std::string protect = protect_name(LoopingChoice{}.protect);
};

// --looping's words: each method's, in looping_methods()' order, such as "greedy (the default):
// ...; optimal: ...".
inline std::string looping_help() {
    std::string help;
    for (const LoopingMethod* m : looping_methods())
        help += std::string(help.empty() ? "" : "; ") + m->name +
                (m->name == LoopingChoice{}.method ? " (the default)" : "") + ": " + m->help;
    return help;
}

// --time-limit's words: what it bounds for each method, the default method's last.
inline std::string time_limit_help() {
    std::vector<std::string> uses;
    std::string last;
    for (const LoopingMethod* m : looping_methods()) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", m->default_seconds);
        std::string use = std::string(m->limit_use) + " (default " + seconds + "; when reached, " +
                          m->limit_reached + ")";
        if (m->name == LoopingChoice{}.method) last = std::move(use);
        else uses.push_back(std::move(use));
    }
    uses.push_back(std::move(last));
    std::string help = "seconds the looping's solver step may take, more than 0 and at most 86400 (24 hours): ";
    for (size_t i = 0; i < uses.size(); ++i)
        help += (i == 0 ? "" : i + 1 == uses.size() ? ", or " : ", ") + uses[i];
    return help;
}

inline void add_method_options(CLI::App* design, LoopingFlags& f) {
    std::vector<std::string> names;
    for (const LoopingMethod* m : looping_methods()) names.push_back(m->name);
    design->add_option("--looping", f.method, looping_help())
        ->check(CLI::IsMember(names).description(""))
        ->type_name(looping_method_names("|"));
    f.limit = design->add_option("--time-limit", f.time_limit, time_limit_help())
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
    design->add_option("--protect", f.protect,
                       "what the stop targets hold against, with either looping method: links (the "
                       "default): the cut of any one link, a point counting when it lies on a loop; "
                       "points: the loss of any one point, a point counting when it shares a block "
                       "with its sub-network's main loop (no other point's loss cuts it from it)")
        ->check(CLI::IsMember({"links", "points"}).description(""))
        ->type_name("links|points");
}

// Throws std::invalid_argument when the choice cannot run with this table.
inline LoopingChoice looping_choice(const LoopingTable& table, const LoopingFlags& f) {
    LoopingChoice c;
    c.method = f.method;
    if (f.limit->count()) c.time_limit = f.time_limit;
    if (const auto p = find_protect(f.protect)) c.protect = *p;
    else throw std::invalid_argument("--protect: '" + f.protect + "' is no protection; the protections are links, points");
    const std::string why = refusal(table, c);
    if (!why.empty()) throw std::invalid_argument(why);
    return c;
}

}  // namespace netplan::planning
