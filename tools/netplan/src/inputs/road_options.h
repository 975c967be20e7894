// road_options.h -- how candidate links are made along a street map: the roads file, which of its
// lines are roads, what a metre of trench costs by road class, and how sites join the roads.
#pragma once

#include <string>
#include <vector>

namespace netplan {

struct RoadOptions {
    std::string file;                   // --roads; "" when the candidates are straight lines
    std::string layer;                  // --roads-layer; "" for the file's only line layer ("lines" in OSM)
    std::vector<std::string> classes;   // --road-classes; empty for every class with a trench cost
    std::string class_field = "highway";
    bool node_crossings = false;        // lines that cross meet there, not only at shared vertices
    std::string trench_costs;           // --trench-costs CSV; "" for the default table
    double stub_cost_per_m = 40.0;      // a site's straight stub to its road, per metre
    double max_stub_m = 200.0;          // a site farther than this from every road is refused
    bool given() const { return !file.empty(); }
};

}  // namespace netplan
