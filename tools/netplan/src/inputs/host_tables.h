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

// A column of whole numbers as the host holds it: integers (an integer array), floats (a float
// array, which a missing value may make of integers), or both, row r then being floats[r] where
// is_float[r] and ints[r] elsewhere (a column of a host's objects). Integers arrive as 64 bits and
// floats as they are, so that the rules, not the host, refuse what does not fit 32 bits and every
// float, 2.0 too. All empty: no column (or no rows).
struct HostWhole {
    std::vector<std::int64_t> ints;
    std::vector<double> floats;
    std::vector<bool> is_float;  // with both filled
    size_t size() const { return ints.empty() ? floats.size() : ints.size(); }
    bool float_at(size_t r) const { return ints.empty() || (!floats.empty() && is_float[r]); }
};

// In every table: `index` holds the host's row labels, for messages (empty: 0, 1, ...), and
// `ignored` the names of the host's other columns, warned of as the CSV reader warns of them.
struct HostPoints {
    HostWhole id, sup, taille;
    std::vector<double> lon, lat;    // WGS 84 degrees; both empty when the points have none
    std::vector<std::string> name;   // empty when there is no name column
    std::vector<std::int64_t> index;
    std::vector<std::string> ignored;
};

struct HostLinks {
    HostWhole id1, id2, built;  // built empty: every link is a candidate
    std::vector<double> cost;
    // A link's line as drawn, WGS 84 vertices from id1's end to id2's, both ends included; empty
    // for a straight link, or for every link (line_lon and line_lat empty) when the host has no
    // geometry. The vertices between the ends are kept as the link's line.
    std::vector<std::vector<double>> line_lon, line_lat;
    std::vector<std::int64_t> index;
    std::vector<std::string> ignored;
};

struct HostDemands {
    HostWhole origin, destination;
    std::vector<double> volume;  // empty when there is no volume column (1 each)
    std::vector<std::int64_t> index;
    std::vector<std::string> ignored;
};

struct HostTables {
    HostPoints points;
    std::optional<HostLinks> links;  // none: candidates are made from the points' coordinates
    HostDemands demands;
    std::string crs_wkt;             // the points' coordinate system when the host knows it
};

}  // namespace netplan
