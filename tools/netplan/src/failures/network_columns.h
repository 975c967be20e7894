// network_columns.h -- the columns a NetworkView reads, made from netplan's own tables: the
// designed network's links of each kind, their ends and the demands by point position.
#pragma once

#include "failures/network_view.h"
#include "base/point_positions.h"
#include "inputs/network.h"

#include <span>
#include <string>
#include <vector>

namespace netplan::failures {

// The links of one kind of the designed network ("built", "tree", "loop").
struct LinkKind {
    std::string name;
    const Links* links = nullptr;
};

struct NetworkColumns {
    const Points* points = nullptr;
    std::vector<int> link_a, link_b;        // the links of every kind, in the order of the kinds
    std::vector<std::string> link_kind;     // per link: its kind's name (failures.csv's element)
    std::vector<int> origin, destination;
    std::vector<double> volume;             // per demand, or empty for 1 each
    std::vector<std::int64_t> route_start;  // as NetworkView's, empty for no routes
    std::vector<int> route_links;
    std::vector<std::int64_t> group_start;  // as NetworkView's, empty for links cut alone
    std::vector<int> group_links;
    NetworkView view() const;
};

// Throws std::invalid_argument for a link or demand naming a point that is not in `points`
// ("tree link 4: point 17 is not one of the points"); read_input leaves such rows out first.
NetworkColumns network_columns(const Points& points, std::span<const LinkKind> kinds,
                               const Demands& demands);

}  // namespace netplan::failures
