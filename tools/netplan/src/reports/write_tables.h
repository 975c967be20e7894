// write_tables.h -- the CSV files of the stages' rows: tree.csv, loops.csv, routes.csv.
#pragma once

#include "inputs/network.h"

#include <filesystem>

namespace netplan {

// id1,id2,cost -- one row per link, in the order the stage gave them.
void write_links_csv(const std::filesystem::path& file, const Links& links);

// point,predecessor,cost -- Dijkstra's rows as they came.
void write_routes_csv(const std::filesystem::path& file, const Routes& routes);

// The shortest text that reads back as the same double.
std::string format_cost(double v);

}  // namespace netplan
