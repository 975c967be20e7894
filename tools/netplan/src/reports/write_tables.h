// write_tables.h -- the CSV files of the stages' rows: tree.csv, loops.csv, routes.csv.
#pragma once

#include "geodesy/link_lines.h"
#include "inputs/network.h"
#include "measures/demand_paths.h"

#include <filesystem>

namespace netplan {

// id1,id2,cost -- one row per link, in the order the stage gave them. When `in` is given and its
// points have coordinates, a last column length_m holds each link's geodesic length in metres
// along its line (the input link's, looked up in `from`: see link_lines.h).
void write_links_csv(const std::filesystem::path& file, const Links& links, const Input* in = nullptr,
                     LinkSource from = LinkSource::candidates);

// point,predecessor,cost -- Dijkstra's rows as they came; length_m as above, over the network.
void write_routes_csv(const std::filesystem::path& file, const Routes& routes, const Input* in = nullptr);

// origin,destination,routed,distance,links -- one row per demand of the design (demands.csv
// without the rows left out), in input order: routed 1 with the distance over the designed network
// and the links on the path, or routed 0 with both empty (a point to itself, or no path).
void write_demand_report_csv(const std::filesystem::path& file, const Demands& demands,
                             const std::vector<DemandPath>& paths);

// The shortest text that reads back as the same double.
std::string format_cost(double v);

}  // namespace netplan
