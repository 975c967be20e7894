// trench_costs.h -- what a metre of trench costs along each class of road. A class without a cost
// is not dug: its lines are no part of the road graph.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace netplan {

struct TrenchCosts {
    std::vector<std::pair<std::string, double>> per_m;  // class, cost per metre (more than 0)
    std::optional<double> other;  // class "*": every class not listed, and lines without a class
    std::string source = "the default table";  // the file, for messages
    // The cost per metre of `cls`, or nothing when it is not dug.
    std::optional<double> of(const std::string& cls) const;
};

// OpenStreetMap's highway classes: roads from trunk to track priced, motorways (no trench beside
// them), footways, paths, cycleways, steps, bridleways and the like not dug. See README.md.
TrenchCosts default_trench_costs();

// A CSV file with header class,cost_per_m: one row per class, each class once, costs finite and more
// than 0, at most 10,000 rows; a class "*" prices every other class. Throws InputError naming the
// line and column.
TrenchCosts read_trench_costs(const std::string& file);

}  // namespace netplan
