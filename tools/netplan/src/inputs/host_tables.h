// host_tables.h -- a network handed over as columns by a host (Python's DataFrames, GeoDataFrames
// and arrays) rather than as files. The rows go through the same input rules as a file's rows; a
// message names the place as "points row 3 (index 2), column cost".
#pragma once

#include "inputs/network.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace netplan {

// Integers arrive as 64 bits, so that the rules, not the host, refuse what does not fit 32 bits.
// A host refuses what is no integer at all (a float, a bool where none is allowed) before this.
struct HostPoints {
    std::vector<std::int64_t> id, sup, taille;
    std::vector<double> lon, lat;    // WGS 84 degrees; both empty when the points have none
    std::vector<std::string> name;   // empty when there is no name column
    std::vector<std::int64_t> index; // the host's row labels, for messages; empty: 0, 1, ...
};

struct HostLinks {
    std::vector<std::int64_t> id1, id2, built;  // built empty: every link is a candidate
    std::vector<double> cost;
    // A link's line as drawn, WGS 84 vertices from id1's end to id2's; empty for a straight link,
    // or for every link when the host has no geometry.
    std::vector<std::vector<double>> line_lon, line_lat;
    std::vector<std::int64_t> index;
};

struct HostDemands {
    std::vector<std::int64_t> origin, destination;
    std::vector<std::int64_t> index;
};

struct HostTables {
    HostPoints points;
    std::optional<HostLinks> links;  // none: candidates are made from the points' coordinates
    HostDemands demands;
    std::string crs_wkt;             // the points' coordinate system when the host knows it
};

}  // namespace netplan
