// cost_unit.h -- what both maps say the costs are counted in.
#pragma once

#include "inputs/candidate_options.h"

#include <string>

namespace netplan {

struct CostUnit {
    // Of the new links' costs: the input's own ("units of links.csv") or, for candidates made from
    // the coordinates, their cost: "km" with the default cost, else its formula ("2 per link +
    // 1.5 per km"), numbers in their shortest decimal form, never with an exponent.
    std::string text = "units of links.csv";
    bool made = false;  // candidates made: the built links' costs stay in the input's own units
};

// `made`: the options the candidates were made with, or null when they come from the input.
CostUnit cost_unit(const CandidateOptions* made);

}  // namespace netplan
