// blocks.h -- how a network hangs together: its connected parts, its blocks (the biconnected
// components: maximal sets of links any two of which lie on a common cycle, or a lone link) and
// its articulation points (the points that lie in two blocks or more).
#pragma once

#include "failures/network_view.h"

#include <cstdint>
#include <vector>

namespace netplan::failures {

struct Blocks {
    int parts = 0;
    std::vector<int> part;          // per point: its connected part, numbered by their first points
    std::vector<char> cut;          // per point: 1 for an articulation point
    int count = 0;                  // blocks, each of at least one link
    std::vector<int> of_link;       // per link: its block, -1 for a link from a point to itself
    std::vector<int> links_in;      // per block: its links; one link and it is a bridge
    std::vector<std::int64_t> point_start;  // block b's points: points[point_start[b] .. [b + 1])
    std::vector<int> points;
    // Per point: the block of a point that is neither an articulation point nor isolated, else -1.
    std::vector<int> block_of_point;
    bool bridge(int link) const { return of_link[link] >= 0 && links_in[of_link[link]] == 1; }
};

// One depth-first walk (entry times and low points, an explicit stack and a stack of links, so
// chains of any length are fine): O(points + links). Two parallel links make a cycle: never a bridge.
Blocks find_blocks(const NetworkView& net);

}  // namespace netplan::failures
