// looping_options.h -- the named looping options and the 13-entry table that Bouclage reads.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace netplan {

using LoopingTable = std::array<int, 13>;

struct LoopingOptions {
    bool score_points = false;      // --score points (true) or taille (false, the default)
    bool per_cost = true;           // --per-cost / --no-per-cost
    bool hubs_on_one_loop = false;  // --hubs-on-one-loop
    std::optional<int> stop_points, stop_hubs, stop_large, stop_taille;  // percentages 0..100
    int large_size = 10000;         // --large-size
};

// Entry 7 score basis, 10 per cost, 9 hubs on one loop, 0/3 stop on points, 1/4 on hubs, 2/5 on
// large points, 11/12 on taille, 6 the large size; entry 8 is 0.
LoopingTable to_table(const LoopingOptions& o);

// The raw table of --params: exactly 13 comma-separated 32-bit integers. Throws
// std::invalid_argument with a message naming the faulty entry.
LoopingTable parse_params(const std::string& text);

}  // namespace netplan
