#include "failures/link_loads.h"

#include "failures/volume_units.h"

#include <algorithm>

namespace netplan::failures {

std::vector<double> link_loads(const NetworkView& net) {
    check_network(net);
    const int m = net.links();
    std::vector<double> loads(m, 0.0);
    if (net.route_start.empty()) return loads;
    const VolumeScale scale = VolumeScale::of(net.volume);
    std::vector<Units> sum(m, 0);
    std::vector<int> last(m, -1);  // the last demand counted on the link
    for (int d = 0; d < net.demands(); ++d) {
        const Units u = scale.units(net.volume_of(d));
        for (auto i = net.route_start[d]; i < net.route_start[d + 1]; ++i) {
            const int e = net.route_links[i];
            if (last[e] == d) continue;
            last[e] = d;
            sum[e] += u;
        }
    }
    for (int e = 0; e < m; ++e) loads[e] = scale.value(sum[e]);
    return loads;
}

std::vector<int> busiest_links(const std::vector<double>& loads, int count) {
    std::vector<int> ranked;
    for (int e = 0; e < static_cast<int>(loads.size()); ++e)
        if (loads[e] > 0) ranked.push_back(e);
    const auto heavier = [&](int x, int y) { return loads[x] != loads[y] ? loads[x] > loads[y] : x < y; };
    const size_t keep = std::min(ranked.size(), static_cast<size_t>(std::max(count, 0)));
    std::partial_sort(ranked.begin(), ranked.begin() + keep, ranked.end(), heavier);
    ranked.resize(keep);
    return ranked;
}

}  // namespace netplan::failures
