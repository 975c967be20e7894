// trench_cuts.h -- what a single cut trench does to a designed network along the roads: the
// bridges of the trench graph (the pieces dug), and the sites that stay joined to their main loop
// whatever one trench is cut. A stub is its site's own: cutting it loses the site, so stubs are
// no trenches here.
#pragma once

#include "roads/road_graph.h"

#include <cstdint>
#include <vector>

namespace netplan {

struct TrenchCuts {
    std::vector<uint32_t> bridges;  // the pieces whose cut splits the trench graph, in increasing order
    std::vector<bool> secure;       // of each site: no single cut parts it from its main loop
    double secure_share() const;    // the secure sites over all sites; 0 without sites
};

// `pieces`: the pieces dug (each once or more); `site_vertex`: each site's road vertex. The main
// loop of a part of the trench graph is its 2-edge-connected component of two or more vertices
// that holds the most sites (ties: the one with the smallest vertex); a site is secure when its
// vertex is in the main loop of its part (so a part without a loop has no secure site, nor has a
// site whose vertex no dug piece reaches). Depth-first search with its own stack: no recursion.
TrenchCuts trench_cuts(const RoadGraph& g, const std::vector<uint32_t>& pieces, const std::vector<uint32_t>& site_vertex);

}  // namespace netplan
