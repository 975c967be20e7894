// stages.h -- the four library calls of one design, chained.
#pragma once

#include "stages/looping_options.h"
#include "inputs/network.h"

#include <functional>

namespace netplan {

struct StageTimes {
    double prekruskal_ms = 0, kruskal_ms = 0, bouclage_ms = 0, dijkstra_ms = 0;
};

struct Design {
    std::vector<int> labels;  // PreKruskal's component label of each point, in input order
    Links tree;               // Kruskal's rows, in ascending cost
    Links available;          // the candidates the tree did not take, in input order
    Links loops;              // Bouclage's rows, in the order they were added
    Links network;            // built, then tree, then loop links: what the demands are routed on
    Routes routes;            // Dijkstra's rows, sorted by (point, predecessor)
    StageTimes ms;
};

// 1. PreKruskal labels the components of the built links.
// 2. Kruskal joins them with the cheapest candidates.
// 3. Bouclage loops built + tree with the candidates the tree did not take.
// 4. Dijkstra routes the demands over built + tree + loop links.
// The input must have been read by read_input: no cost is NaN, which the stages use as the
// sentinel that marks the output rows the libraries did not write.
Design run_stages(const Input& in, const LoopingTable& table);

// Stage 3 done another way: the loop links of built + tree (`current`) from `available`.
using LoopingStage = std::function<Links(const Links& current, const Links& available)>;
Design run_stages(const Input& in, const LoopingTable& table, const LoopingStage& looping);

}  // namespace netplan
