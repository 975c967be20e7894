#include "base/point_positions.h"

#include <algorithm>

namespace netplan {

PointPositions::PointPositions(const Points& points) {
    if (points.id.empty()) return;
    const auto [lo, hi] = std::minmax_element(points.id.begin(), points.id.end());
    const std::int64_t range = static_cast<std::int64_t>(*hi) - *lo + 1;
    // The first point of an id owns it, as a hash map's emplace keeps it.
    if (range <= 4 * static_cast<std::int64_t>(points.id.size()) + 16) {
        low_ = *lo;
        flat_.assign(static_cast<size_t>(range), -1);
        for (int i = 0; i < points.size(); ++i)
            if (int& p = flat_[static_cast<size_t>(points.id[i] - low_)]; p < 0) p = i;
        return;
    }
    hashed_.reserve(points.id.size());
    for (int i = 0; i < points.size(); ++i) hashed_.emplace(points.id[i], i);
}

PointPositions::PointPositions(const std::unordered_map<int, int>& at) {
    if (at.empty()) return;
    std::int64_t lo = at.begin()->first, hi = lo;
    for (const auto& [id, p] : at) lo = std::min<std::int64_t>(lo, id), hi = std::max<std::int64_t>(hi, id);
    if (hi - lo + 1 <= 4 * static_cast<std::int64_t>(at.size()) + 16) {
        low_ = lo;
        flat_.assign(static_cast<size_t>(hi - lo + 1), -1);
        for (const auto& [id, p] : at) flat_[static_cast<size_t>(id - low_)] = p;
        return;
    }
    hashed_ = at;
}

}  // namespace netplan
