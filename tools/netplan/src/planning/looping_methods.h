// looping_methods.h -- the looping methods a design can run, one row each: the command line, the
// summary, the terminal and the page know a method by its row alone.
#pragma once

#include "inputs/network.h"
#include "planning/looping_report.h"
#include "stages/looping_options.h"
#include "stages/stages.h"

#include <span>
#include <string>
#include <string_view>

namespace netplan::planning {

struct LoopedDesign {
    Design design;
    LoopingReport looping;
    // The method's own solver time after the library calls, which StageTimes do not hold (the
    // design's netplan_ms leaves it out too).
    double after_stages_ms = 0;
};

struct LoopingMethod {
    const char* name;           // --looping's value, LoopingChoice::method, summary.json's looping.method
    const char* help;           // what --looping says of it
    const char* entry;          // the stage-3 entry of the terminal's table and of the progress lines
    const char* points_entry;   // that entry when it protects points
    const char* limit_use;      // what --time-limit bounds for it ("for the bound of a greedy run")
    const char* limit_reached;  // what a run gives when that limit is reached
    double default_seconds;     // that limit when --time-limit is not given
    // The terminal's and the page's name of a run, such as "greedy (Bouclage)".
    const char* (*label)(const LoopingReport& r);
    // The stages with this method's loops holding the targets against what `protect` names, its
    // solver step given `seconds`, stage 3 looping with `available` (see run_stages); the report's
    // method is this row's name, its protect `protect`.
    LoopedDesign (*run)(const Input& in, const LoopingTable& table, double seconds, Protect protect,
                        const StageHook& hook, const AvailableAfterTree& available);
    // Why this method cannot loop with these options and this protection ("" when it can).
    std::string (*refuses)(const LoopingOptions& o, Protect protect);
};

// The stage-3 entry of a run (its row's entry, or points_entry when it protected points).
const char* stage_entry(const LoopingReport& r);

// Each method's row, defined in the method's own file.
extern const LoopingMethod kGreedyLooping, kOptimalLooping;

// Every method, in the order --looping lists them.
std::span<const LoopingMethod* const> looping_methods();

// The row of that name; nullptr when there is none.
const LoopingMethod* find_looping_method(std::string_view name);

// The row of that name; throws std::invalid_argument (the message of no_such_method) when there
// is none.
const LoopingMethod& looping_method(std::string_view name);

// "--looping: 'best' is no looping method; the methods are greedy, optimal".
std::string no_such_method(std::string_view name);

// The methods' names joined by `separator`, in looping_methods()' order.
std::string looping_method_names(std::string_view separator);

}  // namespace netplan::planning
