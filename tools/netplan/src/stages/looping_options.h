// looping_options.h -- the named looping options and the parameter table that Bouclage reads.
#pragma once

#include <netstage/netstage2.h>

#include <array>
#include <optional>
#include <string>

namespace netplan {

// Indexed by enum netstage2_param.
using LoopingTable = std::array<int, NETSTAGE2_PARAM_COUNT>;

struct LoopingOptions {
    bool score_points = false;      // --score points (true) or taille (false, the default)
    bool per_cost = true;           // --per-cost / --no-per-cost
    bool hubs_on_one_loop = false;  // --hubs-on-one-loop
    std::optional<int> stop_points, stop_hubs, stop_large, stop_taille;  // percentages 0..100
    int large_size = 10000;         // --large-size
};

// Each option on its entry: a stop target switches its scenario on and sets its threshold;
// NETSTAGE2_UNUSED stays 0.
LoopingTable to_table(const LoopingOptions& o);

// What a table does, read back as the named options: a scenario that is not switched on (its
// entry is not exactly 1) has no stop target. The inverse of to_table for every table it makes.
LoopingOptions options_of(const LoopingTable& t);

// The enumerator's name of entry i ("NETSTAGE2_STOP_POINTS", ...), for the summary.
const char* table_entry_name(int i);

// The raw table of --params: exactly NETSTAGE2_PARAM_COUNT comma-separated 32-bit integers.
// Throws std::invalid_argument with a message naming the faulty entry.
LoopingTable parse_params(const std::string& text);

}  // namespace netplan
