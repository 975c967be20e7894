// point_positions.h -- each point id's position in the input's points.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace netplan {

// Point id -> position: a flat table over the ids' range when it is at most a few times the
// number of points (ids are mostly positions), else a hash map.
class PointPositions {
public:
    explicit PointPositions(const std::vector<int>& ids);  // the points' ids, by position
    // From an index already made (id -> position).
    explicit PointPositions(const std::unordered_map<int, int>& at);
    // -1 for an id that is not one of the points.
    int find(int id) const {
        if (!flat_.empty() || hashed_.empty()) {
            const std::int64_t k = static_cast<std::int64_t>(id) - low_;
            return k >= 0 && k < static_cast<std::int64_t>(flat_.size()) ? flat_[static_cast<size_t>(k)] : -1;
        }
        const auto it = hashed_.find(id);
        return it == hashed_.end() ? -1 : it->second;
    }
    // As find, but throws std::out_of_range for an id that is not one of the points.
    int at(int id) const {
        const int p = find(id);
        if (p < 0) throw std::out_of_range("point " + std::to_string(id) + " is not one of the points");
        return p;
    }

private:
    std::int64_t low_ = 0;
    std::vector<int> flat_;
    std::unordered_map<int, int> hashed_;
};

}  // namespace netplan
