// stages.h -- the four library calls of one design, chained.
#pragma once

#include "stages/looping_options.h"
#include "inputs/network.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace netplan {

// Time of each library call alone; netplan_ms is netplan's own work (reading, bookkeeping,
// writing), filled in by the design run.
struct StageTimes {
    double prekruskal_ms = 0, kruskal_ms = 0, bouclage_ms = 0, dijkstra_ms = 0;
    double netplan_ms = 0;
};

// The route rows each demand's path runs over, as Dijkstra traced it: demand d's are
// rows[start[d] .. start[d + 1]) (indices into the routes), from its destination back to its
// origin; none for a demand the library did not route.
struct PathRows {
    std::vector<std::int64_t> start;
    std::vector<int> rows;
};

struct Design {
    std::vector<int> labels;  // PreKruskal's component label of each point, in input order
    Links tree;               // Kruskal's rows, in ascending cost
    Links available;          // the candidates the tree did not take, in input order
    Links loops;              // Bouclage's rows, in the order they were added
    Links network;            // built, then tree, then loop links: what the demands are routed on
    Routes routes;            // Dijkstra's rows, sorted by (point, predecessor)
    PathRows paths;           // per demand, input order: the routes of its path
    StageTimes ms;
};

// The candidates stage 3 loops with, given the tree's rows; empty: the candidates the tree did not
// take (a design along the roads takes road paths off the tree's trenches instead).
using AvailableAfterTree = std::function<Links(const Links& tree)>;

// Told when each library call starts (ms < 0) and ends (ms: the call's own time).
using StageHook = std::function<void(const char* entry, double ms)>;

// 1. PreKruskal labels the components of the built links.
// 2. Kruskal joins them with the cheapest candidates.
// 3. Bouclage loops built + tree with the candidates the tree did not take.
// 4. Dijkstra routes the demands over built + tree + loop links.
// Every output array has the room its header gives and its first column pre-filled with an
// identifier that is no point, so the rows written are those before the first entry still holding it.
Design run_stages(const Input& in, const LoopingTable& table, const StageHook& hook = {});

// Stage 3 done another way: the loop links of built + tree (`current`) from `available`, given
// Bouclage's (`greedy`, run first); the hook names it `entry`.
struct LoopingStage {
    const char* entry = "";
    std::function<Links(const Links& current, const Links& available, const Links& greedy)> loops;
};
Design run_stages(const Input& in, const LoopingTable& table, const StageHook& hook,
                  const LoopingStage& looping, const AvailableAfterTree& available = {});

}  // namespace netplan
