// point_model.h -- the block-cut tree of built + tree, hung from each sub-network's main loop
// (failures/main_loop.h), and where each available link crosses it: the data of a looping that
// protects points against the loss of any one point.
#pragma once

#include "inputs/network.h"
#include "planning/covering_model.h"

#include <chrono>
#include <vector>

namespace netplan::planning {

// A point is protected when it shares a block with its sub-network's main loop: then no single
// other point's loss cuts it from it. Each point other than the main loop's has a home block, the
// block above it in the tree (its own block, or for an articulation point the block it hangs
// from); it is protected exactly when its home block is. Added links only merge blocks, and a
// block B joins the main loop exactly when the block above it does and, at the articulation point
// c above B, the chosen links join B's side of c to the side above c in the network less c
// (chains through c's other sides included). A sub-network with no cycle has for main loop its
// anchor: its blocks hanging from the anchor (tops) are joined over the anchor to one of them,
// the designated one, which itself needs some chosen link across it to lie on a cycle.
struct PointModel {
    int blocks = 0;
    std::vector<int> sub;        // per block: its sub-network (connected part of built + tree)
    std::vector<char> root;      // per block: the main loop itself (protected without links)
    std::vector<char> top;       // per block: hangs from its sub-network's anchor
    std::vector<int> up_cut;     // per block: the articulation point above it (cut number), -1 for none
    std::vector<int> up_block;   // per block: the block above that point, -1 for none
    std::vector<int> order;      // every block after the block above it
    std::vector<Amounts> holds;  // per block: its home points
    std::vector<Amounts> safe;   // per sub-network: protected without links (main loop, anchor)
    std::vector<Amounts> total;  // per sub-network
    int cuts = 0;                // articulation points, numbered 0, 1, ...
    // A side of articulation point c in the network less c: the block below c on that side, or
    // blocks + c for the side above c.
    int above(int cut) const { return blocks + cut; }
    struct Crossing {
        int link, a, b;  // the link passes c from side a to side b
    };
    struct Pass {
        int cut, a, b;
    };
    std::vector<std::vector<Crossing>> at_cut;  // per cut: the links that pass it
    std::vector<std::vector<Pass>> passes;      // per link: the cuts its path passes, from the top down
    std::vector<std::vector<int>> through;      // per top block: the links whose path holds it
    std::vector<std::vector<int>> tops_of;      // per link: the top blocks its path holds
    std::vector<char> useful;                   // per link: crosses some cut or top block
    std::vector<Amounts> reachable;             // per sub-network: the most some links protect, per quantity
    int subnetworks() const { return static_cast<int>(total.size()); }
};

// Throws CoveringTooLarge (before building anything large) when the links' paths in the tree
// pass more than kMaxCoverEntries articulation points and tops, TimeLimitReached past `deadline`.
PointModel point_model(const Points& points, const Links& current, const Links& available,
                       int large_size,
                       std::chrono::steady_clock::time_point deadline =
                           std::chrono::steady_clock::time_point::max());

// The blocks protected once the given links (indices) are added. With `designated` (per block,
// nonzero for the designated top of each sub-network with an anchor; none designated: nothing
// below the anchor), that choice; without, the designation that protects the most hubs, then
// points, then taille (the main loop's ranking).
struct Protection {
    std::vector<char> block;         // per block
    std::vector<Amounts> amounts;    // per sub-network, safe ones included
    std::vector<int> designated;     // per sub-network: the designated top block, -1 for none
    // Per sub-network and quantity, the most that one designation protects (with the links
    // of that designation's group alone, the main loop's).
    std::vector<Amounts> most;
};
Protection protection_with(const PointModel& m, const std::vector<int>& links,
                           const std::vector<char>* designated = nullptr);

// The targets of the table's switched-on stop scenarios over protected amounts (with none
// switched on, every point that some links can protect), as targets_from_table does for loops.
Targets point_targets(const PointModel& m, const LoopingTable& table);

// The amounts the links protect, for the quantities of the switched-on scenarios (points if none).
Targets point_targets_reached(const PointModel& m, const LoopingTable& table,
                              const std::vector<int>& links);

// Every target met by `amounts`.
bool meets(const Targets& t, const std::vector<Amounts>& amounts);

}  // namespace netplan::planning
