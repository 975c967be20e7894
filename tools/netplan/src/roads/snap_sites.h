// snap_sites.h -- each site joins the road graph where its perpendicular meets the nearest piece
// (nanoflann's k-d tree over points along the pieces finds it), by a straight stub that belongs to
// the site; the piece is split there.
#pragma once

#include "inputs/network.h"
#include "roads/road_graph.h"

#include <cstdint>
#include <string>
#include <vector>

namespace netplan {

struct SiteSnaps {
    std::vector<uint32_t> vertex;  // of each site (input position): the road vertex its stub reaches
    std::vector<double> stub_m;    // the stub's geodesic length
};

// Splits g's pieces at the sites' positions on them (several sites on one piece in order along it;
// a position within a millimetre of a piece's end is that end) and returns where each site joins.
// The nearest piece is found on a local azimuthal equidistant plane. Throws InputError at
// points_place naming the first point (in input order) farther than max_stub_m from every piece,
// with its distance, and when g has no pieces.
SiteSnaps snap_sites(RoadGraph& g, const Points& p, double max_stub_m, const std::string& points_place,
                     const std::string& roads_file, unsigned threads = 0);

}  // namespace netplan
