// design_looping.h -- the stages run with the looping method chosen, and the looping's report.
#pragma once

#include "inputs/network.h"
#include "planning/looping_report.h"
#include "stages/stages.h"

#include <string>

namespace netplan::planning {

struct LoopedDesign {
    Design design;
    LoopingReport looping;
};

// Greedy: Bouclage, then the bound on how far its loops may be from the cheapest that reach as
// much. Optimal: Bouclage, then the covering program solved from its loops (never dearer).
LoopedDesign design_with_looping(const Input& in, const LoopingTable& table, const LoopingChoice& c,
                                 const StageHook& hook = {});

// Why the choice cannot be run with this table ("" when it can): the optimal looping measures
// loops on the network itself, so it refuses the hubs' common starting loop (entry 9).
std::string refusal(const LoopingTable& table, const LoopingChoice& c);

}  // namespace netplan::planning
