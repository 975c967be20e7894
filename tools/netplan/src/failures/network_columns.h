// network_columns.h -- the columns a NetworkView reads, made from netplan's own tables: the
// designed network's links of each kind, their ends and the demands by point position.
#pragma once

#include "failures/network_view.h"
#include "inputs/network.h"

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace netplan::failures {

// Point id -> position: a flat table over the ids' range when it is at most a few times the
// number of points (ids are mostly positions), else a hash map.
class PointPositions {
public:
    explicit PointPositions(const Points& points);
    // -1 for an id that is not one of the points.
    int find(int id) const {
        if (!flat_.empty() || hashed_.empty()) {
            const std::int64_t k = static_cast<std::int64_t>(id) - low_;
            return k >= 0 && k < static_cast<std::int64_t>(flat_.size()) ? flat_[static_cast<size_t>(k)] : -1;
        }
        const auto it = hashed_.find(id);
        return it == hashed_.end() ? -1 : it->second;
    }

private:
    std::int64_t low_ = 0;
    std::vector<int> flat_;
    std::unordered_map<int, int> hashed_;
};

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
