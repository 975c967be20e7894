// covering_model.h -- which points each available link puts on a loop, and what each part of the
// network holds: the data of the covering program that the optimal looping solves.
#pragma once

#include "inputs/network.h"
#include "planning/bridge_forest.h"
#include "stages/looping_options.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace netplan::planning {

// The quantities a looping target can ask for, as the stop scenarios of Bouclage name them.
enum Quantity { kPoints = 0, kHubs = 1, kLarge = 2, kTaille = 3 };
constexpr int kQuantities = 4;
using Amounts = std::array<int64_t, kQuantities>;

// Built + tree links contracted into the forest of their bridges. Adding a set of available links
// puts on a loop exactly the pieces on the forest paths between the ends of those links (a bridge
// stays a bridge unless some added link's path crosses it, and a one-point piece is on a cycle as
// soon as one of its bridges is not one any more). The pieces that are on a loop already are
// left out of every cover.
struct CoveringModel {
    BridgeForest forest;
    std::vector<Amounts> holds;           // per piece: points, hubs (sup 1), large points, taille
    std::vector<std::vector<int>> cover;  // per available link: the open pieces it puts on a loop
    std::vector<std::pair<int, int>> ends;  // per available link: its end pieces; -1 when it covers none
    std::vector<Amounts> total;           // per sub-network (forest tree): what it holds
    std::vector<Amounts> looped;          // per sub-network: what is on a loop before any link
    std::vector<Amounts> reachable;       // per sub-network: what all available links together reach
    int subnetworks() const { return static_cast<int>(total.size()); }
};

// The covers together hold at most this many pieces; beyond, the program is too large to solve.
constexpr int64_t kMaxCoverEntries = 20'000'000;

struct CoveringTooLarge : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The time given to build the program ran out.
struct TimeLimitReached : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A hub is a point whose sup is 1, a large point one whose taille is at least `large_size`; a
// negative taille counts as 0 in the taille amounts. Throws CoveringTooLarge (before building
// anything large) when the forest paths of the available links hold more than kMaxCoverEntries,
// and TimeLimitReached once `deadline` has passed.
CoveringModel covering_model(const Points& points, const Links& current, const Links& available,
                             int large_size,
                             std::chrono::steady_clock::time_point deadline =
                                 std::chrono::steady_clock::time_point::max());

// Per piece: on a loop once the given available links (indices) are added.
std::vector<bool> on_loop_with(const CoveringModel& m, const std::vector<int>& links);

// Per sub-network: what is on a loop once the given available links are added.
std::vector<Amounts> reached_with(const CoveringModel& m, const std::vector<int>& links);

// What a looping is asked to reach in each sub-network: for each quantity, an amount on a loop
// (those already on a loop included). An amount above what the sub-network can reach asks for all
// it can reach.
struct Targets {
    std::vector<Amounts> need;
};

// What the targets ask of each open piece that some link covers: a full target (all that the
// sub-network can reach) makes the piece required; a partial one makes it give its amount to that
// target's constraint. rhs is what each constraint needs beyond what is on a loop already and
// what the required pieces hold (0 or less: met by those alone).
struct PieceDemands {
    std::vector<char> required;                               // per piece
    std::vector<std::vector<std::pair<int, int64_t>>> gives;  // per piece: (constraint, amount > 0)
    std::vector<int64_t> rhs;                                 // per constraint
};
PieceDemands piece_demands(const CoveringModel& m, const Targets& t);

// The targets of the stop scenarios switched on in the table (its stop targets, read back as named
// options), every one at once; with none switched on, every piece that some link can put on a loop.
Targets targets_from_table(const CoveringModel& m, const LoopingTable& table);

// The amounts a given looping reached, for the quantities of the scenarios switched on in the
// table (the points when none is).
Targets targets_reached(const CoveringModel& m, const LoopingTable& table,
                        const std::vector<int>& links);

}  // namespace netplan::planning
