// point_looping.h -- loops that protect points against the loss of any one point (point_model.h):
// a greedy one, and the cheapest one by CBC with the protection's cut rows added in rounds.
#pragma once

#include "inputs/network.h"
#include "planning/optimal_looping.h"
#include "planning/point_model.h"
#include "stages/looping_options.h"

#include <string>
#include <vector>

namespace netplan::planning {

// Links (ascending) that meet `t`, taking at each step the link that protects the largest share
// of what the sub-networks still need per unit of cost, then dropping, dearest first, every link
// the others make unneeded. Empty when nothing is needed; the most it can protect when `t` asks
// for more than the links reach.
std::vector<int> greedy_protection(const PointModel& m, const Targets& t, const Links& available);

// The cheapest links that meet `t` found before `deadline`, from `start` (links meeting `t`), and
// the bound proven on every such looping's cost.
struct ProtectionSolved {
    std::vector<int> links;
    double bound = 0;
    bool proven = false, limit_hit = false;
    bool from_solver = false;  // cheaper than the start
    int rounds = 0;            // programs solved, each with the cut rows the last answer broke
    std::string failure;
};
// With `improve`, branch and cut over the links the relaxation uses comes first, its answer the
// start of the whole program (a better answer, no better bound).
ProtectionSolved solve_protection(const PointModel& m, const Targets& t, const Links& available,
                                  const std::vector<int>& start, double seconds, bool improve = true);

// Why the options cannot protect points ("" when they can), for both methods.
std::string points_refusal(const LoopingOptions& o);

// The greedy looping (report: its gap within `seconds`) and the optimal one (within `seconds`,
// never dearer than the greedy's), as the looping methods give them.
OptimalLooping greedy_point_looping(const Points& points, const Links& current, const Links& available,
                                    const LoopingTable& table, double seconds);
OptimalLooping optimal_point_looping(const Points& points, const Links& current, const Links& available,
                                     const LoopingTable& table, double seconds);

}  // namespace netplan::planning
