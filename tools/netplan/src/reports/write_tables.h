// write_tables.h -- the CSV files of the stages' rows: tree.csv, loops.csv, routes.csv.
#pragma once

#include "measures/measured_design.h"

#include <filesystem>
#include <span>

namespace netplan {

// failures.csv (see failures_csv.h): the elements whose single loss cuts anything, worst first.
void write_failures_csv(const std::filesystem::path& file, const MeasuredDesign& m);

// id1,id2,cost -- one row per link of tree.csv and loops.csv, in the order the stage gave them;
// with coordinates a last column length_m holds each link's geodesic length in metres along its
// line (see link_lines.h); a last column load the volume routed over it (link_loads.h).
void write_tree_csv(const std::filesystem::path& file, const MeasuredDesign& m);
// The design's improved trench tree (junction ids included), when it is one.
void write_steiner_tree_csv(const std::filesystem::path& file, const MeasuredDesign& m);
void write_loops_csv(const std::filesystem::path& file, const MeasuredDesign& m);

// point,predecessor,cost -- Dijkstra's rows as they came; length_m and load as above, over the
// network.
void write_routes_csv(const std::filesystem::path& file, const MeasuredDesign& m);

// origin,destination,routed,distance,links -- one row per demand of the design (demands.csv
// without the rows left out), in input order: routed 1 with the distance over the designed network
// and the links on the path, or routed 0 with both empty (a point to itself, or no path); then
// its volume (1 without a volume column) and 1 or 0 for survives_link_cut and survives_point_loss:
// it keeps a path after any single link cut, after the loss of any single point but its ends.
void write_demand_report_csv(const std::filesystem::path& file, const MeasuredDesign& m);


}  // namespace netplan
