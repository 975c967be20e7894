#include "measures/demand_paths.h"

#include <stdexcept>

namespace netplan {

std::vector<DemandPath> demand_paths(const Routes& routes, const Demands& demands, const PathRows& paths) {
    const int n = demands.size();
    if (paths.start.size() != static_cast<size_t>(n) + 1)
        throw std::logic_error("demand paths: one path per demand expected");
    std::vector<DemandPath> out(n);
    for (int k = 0; k < n; ++k) {
        const std::int64_t b = paths.start[k], e = paths.start[k + 1];
        if (b == e) continue;
        // Rows run from the destination back to the origin; the search added costs the other way.
        double d = 0;
        for (std::int64_t j = e; j-- > b;) d += routes.cost[paths.rows[j]];
        out[k] = {d, static_cast<int>(e - b), true};
    }
    return out;
}

DemandCount count_demands(const Demands& demands, const std::vector<DemandPath>& paths) {
    DemandCount c;
    for (int k = 0; k < demands.size(); ++k) {
        if (paths[k].routed)
            ++c.routed;
        else if (demands.origin[k] == demands.destination[k])
            ++c.same_point;
        else
            ++c.no_path;
    }
    return c;
}

}  // namespace netplan
