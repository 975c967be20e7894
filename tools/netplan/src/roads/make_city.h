// make_city.h -- made-up cities for tests and benchmarks: a street grid with arterials, streets cut
// short into dead ends, spurs of service roads, and a river that only a few bridges cross; and
// sites placed beside their streets.
#pragma once

#include "inputs/network.h"
#include "roads/road_lines.h"

#include <cstdint>

namespace netplan {

struct CityPlan {
    int columns = 20, rows = 20;       // crossings east-west and north-south
    double block_m = 100;              // between neighbouring crossings
    double lon0 = 8.40, lat0 = 49.00;  // the south-west crossing
    int arterial_every = 5;            // every so many streets is an arterial (secondary; primary every 3rd of them)
    double dead_ends = 0.08;           // share of the residential blocks left out
    int river_row = -1;                // the river runs between this row of crossings and the next; -1: none
    int bridges = 2;                   // streets that cross it, taken among the arterials, then evenly
    double spurs = 0.05;               // share of crossings with a service road of half a block
    int bends = 1;                     // vertices inside each block's street (degree-2 vertices, as real data has)
    uint64_t seed = 1;
};

// The streets, one line per block (classes primary, secondary, residential, service, each with its
// cost in the default trench-cost table). The same plan gives the same lines.
RoadLines make_city(const CityPlan& plan);

// n sites, each at most max_offset_m from a place on a street of `lines`, ids 1 .. n; sup 1 for the
// first of every hundred (the hubs), taille from 1 to 100.
Points make_city_sites(const RoadLines& lines, int n, double max_offset_m, uint64_t seed);

}  // namespace netplan
