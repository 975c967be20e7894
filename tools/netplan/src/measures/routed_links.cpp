#include "measures/routed_links.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace netplan {

RoutedLinks routed_links(const Routes& routes, const std::unordered_map<int, int>& at) {
    RoutedLinks r;
    const auto n = static_cast<int64_t>(at.size());
    std::unordered_set<int64_t> seen;
    for (int k = 0; k < routes.size(); ++k) {
        const int64_t p = at.at(routes.point[k]), q = at.at(routes.predecessor[k]);
        if (!seen.insert(std::min(p, q) * n + std::max(p, q)).second) continue;
        r.links.add(routes.point[k], routes.predecessor[k], routes.cost[k]);
        r.row.push_back(k);
    }
    return r;
}

}  // namespace netplan
