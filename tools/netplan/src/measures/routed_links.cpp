#include "measures/routed_links.h"

#include "base/point_positions.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace netplan {

RoutedLinks routed_links(const Routes& routes, const std::unordered_map<int, int>& at) {
    RoutedLinks r;
    const auto n = static_cast<int64_t>(at.size());
    const PointPositions pos(at);
    // Each pair of ends by its first row: the rows sorted by ends, then by row.
    std::vector<std::pair<int64_t, int>> ends(static_cast<size_t>(routes.size()));
    for (int k = 0; k < routes.size(); ++k) {
        const int64_t p = pos.at(routes.point[k]), q = pos.at(routes.predecessor[k]);
        ends[static_cast<size_t>(k)] = {std::min(p, q) * n + std::max(p, q), k};
    }
    std::sort(ends.begin(), ends.end());
    std::vector<char> first(ends.size(), 0);
    for (size_t j = 0; j < ends.size(); ++j)
        if (j == 0 || ends[j].first != ends[j - 1].first) first[static_cast<size_t>(ends[j].second)] = 1;
    for (int k = 0; k < routes.size(); ++k) {
        if (!first[static_cast<size_t>(k)]) continue;
        r.links.add(routes.point[k], routes.predecessor[k], routes.cost[k]);
        r.row.push_back(k);
    }
    return r;
}

}  // namespace netplan
