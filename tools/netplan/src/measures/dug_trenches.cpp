#include "measures/dug_trenches.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace netplan {
namespace {

uint64_t key(int a, int b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

}  // namespace

DugTrenches dug_trenches(const RoadCandidates& rc, const Input& in, const Design& d) {
    const RoadGraph& g = rc.graph;
    std::unordered_map<uint64_t, int> row;
    row.reserve(size_t(in.candidates.size()));
    for (int r = 0; r < in.candidates.size(); ++r) row.emplace(key(in.candidates.a[r], in.candidates.b[r]), r);
    std::vector<int> rows;
    std::vector<std::pair<int, int>> ends;
    DugTrenches t;
    for (const Links* l : {&d.tree, &d.loops})
        for (int i = 0; i < l->size(); ++i) {
            const auto it = row.find(key(l->a[i], l->b[i]));
            if (it == row.end())
                throw std::logic_error("a designed link " + std::to_string(l->a[i]) + "-" + std::to_string(l->b[i]) +
                                       " that no candidate along the roads gave");
            rows.push_back(it->second);
            ends.emplace_back(l->a[i], l->b[i]);
            t.to_build.add(l->cost[i]);
        }
    t.dug = trenches_of(rc, rows);
    // The rows carry each piece as often as links run along it; the build digs it once.
    std::vector<uint32_t> at(g.pieces(), 0);
    for (size_t k = 0; k < t.dug.piece.size(); ++k) at[t.dug.piece[k]] = uint32_t(k);
    t.links_in.resize(t.dug.piece.size());
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t q = rc.path_start[rows[i]]; q < rc.path_start[rows[i] + 1]; ++q) {
            const uint32_t e = rc.path[q];
            t.to_build.add(-g.cost[e]);
            std::vector<std::pair<int, int>>& in_e = t.links_in[at[e]];
            if (in_e.empty() || in_e.back() != ends[i]) in_e.push_back(ends[i]);
        }
    for (uint32_t e : t.dug.piece) t.to_build.add(g.cost[e]);
    for (double m : rc.snaps.stub_m) t.stub_km += m / 1000;
    t.stub_cost = rc.report.stub_cost;
    t.to_build.add(t.stub_cost);
    t.cuts = trench_cuts(g, t.dug.piece, rc.snaps.vertex);
    const Points& p = in.points;
    for (int i = 0; i < p.size() && size_t(i) < t.cuts.secure.size(); ++i) {
        const bool hub = p.sup[i] == 1, secure = t.cuts.secure[i];
        ++t.points, t.points_secure += secure;
        t.hubs += hub, t.hubs_secure += hub && secure;
    }
    return t;
}

}  // namespace netplan
