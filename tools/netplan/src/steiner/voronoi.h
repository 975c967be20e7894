// voronoi.h -- the Voronoi regions of a set of base vertices: every vertex's nearest base, its
// distance and the last edge of a shortest path to it (multi-source Dijkstra).
#pragma once

#include "steiner/graph.h"

#include <limits>
#include <vector>

namespace netplan::steiner {

constexpr double kUnreached = std::numeric_limits<double>::infinity();

struct Voronoi {
    std::vector<double> dist;  // kUnreached where no base is reachable
    std::vector<int> base;     // -1 where unreached; a base is its own base
    std::vector<int> pred;     // the edge towards the base, -1 at bases and unreached vertices
};

// Ties go to the vertex settled first, the bases by id, then the others by (distance, id): the
// same input gives the same regions. Along pred every vertex keeps its base, so a region's pred edges form a
// shortest-path tree rooted at its base.
Voronoi voronoi(const Graph& g, const Adjacency& adj, const std::vector<int>& bases);

}  // namespace netplan::steiner
