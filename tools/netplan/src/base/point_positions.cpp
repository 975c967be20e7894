#include "base/point_positions.h"

#include <algorithm>

namespace netplan {

PointPositions::PointPositions(const std::vector<int>& ids) {
    if (ids.empty()) return;
    const auto [lo, hi] = std::minmax_element(ids.begin(), ids.end());
    const std::int64_t range = static_cast<std::int64_t>(*hi) - *lo + 1;
    // The first point of an id owns it, as a hash map's emplace keeps it.
    if (range <= 4 * static_cast<std::int64_t>(ids.size()) + 16) {
        low_ = *lo;
        flat_.assign(static_cast<size_t>(range), -1);
        for (int i = 0; i < static_cast<int>(ids.size()); ++i)
            if (int& p = flat_[static_cast<size_t>(ids[i] - low_)]; p < 0) p = i;
        return;
    }
    hashed_.reserve(ids.size());
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) hashed_.emplace(ids[i], i);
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
