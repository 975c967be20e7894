#include "roads/loop_candidates.h"

#include "roads/road_search.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace netplan {


namespace {

// The pieces from the region's own end to x, in that order.
void path_to(const SearchGraph& sg, const Regions& r, uint32_t x, std::vector<uint32_t>& out) {
    const size_t first = out.size();
    while (sg.is_piece(r.via[x])) {
        out.push_back(r.via[x]);
        x = sg.other_end(r.via[x], x);
    }
    std::reverse(out.begin() + first, out.end());
}

}  // namespace

std::vector<LoopCandidate> loop_candidates(const RoadGraph& g, const std::vector<bool>& tree,
                                           const std::vector<uint32_t>& ends) {
    if (tree.size() != g.pieces()) throw std::invalid_argument("the tree marks " + std::to_string(tree.size()) +
                                                               " pieces of a graph of " + std::to_string(g.pieces()));
    const SiteSnaps at{ends, std::vector<double>(ends.size(), 0.0)};
    const SearchGraph sg(g, at, &tree);
    const Regions r = regions(sg);
    // The cheapest piece between each pair of touching regions.
    std::unordered_map<uint64_t, std::pair<double, uint32_t>> best;
    for (uint32_t e = 0; e < g.pieces(); ++e) {
        if (tree[e]) continue;
        const uint32_t a = r.site[g.from[e]], b = r.site[g.to[e]];
        if (a == kNoSite || b == kNoSite || a == b) continue;
        const double c = r.dist[g.from[e]] + g.cost[e] + r.dist[g.to[e]];
        const uint64_t k = uint64_t(std::min(a, b)) << 32 | std::max(a, b);
        auto [it, fresh] = best.try_emplace(k, c, e);
        if (!fresh && (c < it->second.first || (c == it->second.first && e < it->second.second))) it->second = {c, e};
    }
    std::vector<LoopCandidate> out;
    out.reserve(best.size());
    for (const auto& [k, v] : best) {
        const uint32_t e = v.second;
        uint32_t x = g.from[e], y = g.to[e];
        if (r.site[x] > r.site[y]) std::swap(x, y);
        LoopCandidate c{r.site[x], r.site[y], 0.0, {}};
        path_to(sg, r, x, c.path);
        c.path.push_back(e);
        std::vector<uint32_t> back;
        path_to(sg, r, y, back);
        c.path.insert(c.path.end(), back.rbegin(), back.rend());
        for (uint32_t q : c.path) c.cost += g.cost[q];
        out.push_back(std::move(c));
    }
    std::sort(out.begin(), out.end(), [](const LoopCandidate& a, const LoopCandidate& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
    return out;
}

}  // namespace netplan
