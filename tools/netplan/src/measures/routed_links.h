// routed_links.h -- the links the routes use, each once whatever its orientations.
#pragma once

#include "inputs/network.h"

#include <unordered_map>
#include <vector>

namespace netplan {

// In the order of the route rows that first use them, with the ends as that row names them.
struct RoutedLinks {
    Links links;            // a: the row's point, b: its predecessor, cost: the row's
    std::vector<int> row;   // the first route row of each
    int size() const { return links.size(); }
};

// `at`: point id -> input position (every route row names points).
RoutedLinks routed_links(const Routes& routes, const std::unordered_map<int, int>& at);

}  // namespace netplan
