// design_looping.h -- the stages run with the looping method chosen, and the looping's report.
#pragma once

#include "inputs/network.h"
#include "planning/looping_methods.h"
#include "planning/looping_report.h"
#include "stages/stages.h"

#include <string>

namespace netplan::planning {

// The run of the chosen method's row (see looping_methods.h), its solver step given the choice's
// time limit or the row's default. Throws std::invalid_argument for a choice refusal() refuses.
// With `available`, stage 3 loops with its links (see run_stages).
LoopedDesign design_with_looping(const Input& in, const LoopingTable& table, const LoopingChoice& c,
                                 const StageHook& hook = {}, const AvailableAfterTree& available = {});

// Why the choice cannot be run with this table ("" when it can): a method that is no row, one
// that refuses the table's options, or a time limit out of (0, kMaxTimeLimit].
std::string refusal(const LoopingTable& table, const LoopingChoice& c);

}  // namespace netplan::planning
