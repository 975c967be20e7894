#include "roads/road_loops.h"

#include "base/end_pair.h"
#include "roads/loop_candidates.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace netplan {

std::vector<int> candidate_rows(const Links& candidates, const Links& rows) {
    std::unordered_map<uint64_t, int> row;
    row.reserve(size_t(candidates.size()));
    for (int r = 0; r < candidates.size(); ++r) row.emplace(end_pair_key(candidates.a[r], candidates.b[r]), r);
    std::vector<int> out;
    out.reserve(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const auto it = row.find(end_pair_key(rows.a[i], rows.b[i]));
        if (it == row.end())
            throw std::logic_error("link " + std::to_string(rows.a[i]) + "-" + std::to_string(rows.b[i]) +
                                   " is no candidate along the roads");
        out.push_back(it->second);
    }
    return out;
}

RoadLoops road_loops(const RoadCandidates& rc, const Points& p, const Links& built, const Links& candidates,
                     const Links& tree, const CandidateOptions& c) {
    std::vector<bool> in_tree(rc.graph.pieces(), false);
    for (int r : candidate_rows(candidates, tree))
        for (size_t q = rc.path_start[r]; q < rc.path_start[r + 1]; ++q) in_tree[rc.path[q]] = true;
    return road_loops(rc.graph, rc.snaps, p, built, in_tree, c);
}

RoadLoops road_loops(const RoadGraph& g, const SiteSnaps& ends, const Points& p, const Links& built,
                     const std::vector<bool>& in_tree, const CandidateOptions& c) {
    std::unordered_set<uint64_t> joined;
    for (int l = 0; l < built.size(); ++l) joined.insert(end_pair_key(built.a[l], built.b[l]));
    RoadLoops out;
    std::vector<double> lon, lat;
    for (const LoopCandidate& lc : loop_candidates(g, in_tree, ends.vertex)) {
        const int a = p.id[lc.from], b = p.id[lc.to];
        if (joined.count(end_pair_key(a, b))) continue;
        double metres = 0;
        for (uint32_t e : lc.path) metres += g.metres[e];
        if (!((metres + ends.stub_m[lc.from] + ends.stub_m[lc.to]) / 1000 <= c.max_km)) continue;
        const double cost = c.cost_fixed + lc.cost;
        const int row = out.links.size();
        out.links.add(a, b, cost);
        out.path.insert(out.path.end(), lc.path.begin(), lc.path.end());
        out.path_start.push_back(out.path.size());
        LinkLine line = road_link_line(g, ends, p, lc.from, lc.to, lc.path.data(), lc.path.size(), lon, lat);
        if (!line.lon.empty()) line.link = row, out.lines.try_emplace(LinkKey(a, b, cost), std::move(line));
    }
    return out;
}

}  // namespace netplan
