// street_grid.h -- a road-like graph for the Steiner tree's tests and benchmark: a w x h grid of
// junctions, each street kept with probability `keep`, a street's cost its length (1 .. 20 units,
// drawn; whole numbers, so that ties occur), terminals drawn from the largest connected part.
#pragma once

#include "steiner/graph.h"

#include "common/union_find.h"

#include <algorithm>
#include <random>
#include <vector>

namespace netplan::bench {

inline steiner::Graph street_grid(int w, int h, double keep, int terminals, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> cost(1, 20);
    steiner::Graph g;
    g.n = w * h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x + 1 < w && unit(rng) < keep) g.edges.push_back({y * w + x, y * w + x + 1, double(cost(rng))});
            if (y + 1 < h && unit(rng) < keep) g.edges.push_back({y * w + x, (y + 1) * w + x, double(cost(rng))});
        }
    netstage::UnionFind uf(g.n);
    for (const steiner::Edge& e : g.edges) uf.unite(e.u, e.v);
    int big = 0;
    for (int x = 0; x < g.n; ++x)
        if (uf.size_of_root(uf.find(x)) > uf.size_of_root(uf.find(big))) big = x;
    std::vector<int> part;
    for (int x = 0; x < g.n; ++x)
        if (uf.same(x, big)) part.push_back(x);
    std::shuffle(part.begin(), part.end(), rng);
    part.resize(std::min<std::size_t>(part.size(), static_cast<std::size_t>(terminals)));
    g.terminals = part;
    return g;
}

}  // namespace netplan::bench
