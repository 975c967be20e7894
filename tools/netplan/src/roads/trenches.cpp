#include "roads/trenches.h"

#include <stdexcept>

namespace netplan {

Trenches trenches_of(const RoadCandidates& rc, const std::vector<int>& rows) {
    const RoadGraph& g = rc.graph;
    std::vector<uint32_t> uses(g.pieces(), 0);
    Trenches t;
    for (int r : rows) {
        if (r < 0 || size_t(r) + 1 >= rc.path_start.size()) throw std::out_of_range("no candidate row " + std::to_string(r));
        for (size_t q = rc.path_start[r]; q < rc.path_start[r + 1]; ++q) {
            const uint32_t e = rc.path[q];
            ++uses[e];
            t.links_km += g.metres[e] / 1000;
            t.links_cost += g.cost[e];
        }
    }
    t.by_class.resize(g.classes.size());
    for (size_t c = 0; c < g.classes.size(); ++c) t.by_class[c].cls = g.classes[c];
    for (uint32_t e = 0; e < g.pieces(); ++e) {
        if (uses[e] == 0) continue;
        t.piece.push_back(e);
        t.links.push_back(uses[e]);
        t.km += g.metres[e] / 1000;
        t.cost += g.cost[e];
        t.by_class[g.cls[e]].km += g.metres[e] / 1000;
        t.by_class[g.cls[e]].cost += g.cost[e];
    }
    return t;
}

}  // namespace netplan
