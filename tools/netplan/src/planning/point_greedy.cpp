// The greedy protection: one link at a time, the best share of the need per unit of cost.
#include "common/union_find.h"
#include "planning/point_looping.h"

#include <algorithm>
#include <limits>

namespace netplan::planning {
namespace {

// What a block's home points are worth to its sub-network: their share of what each target
// still needs.
std::vector<double> worth(const PointModel& m, const Targets& t, const std::vector<Amounts>& got) {
    std::vector<double> w(m.blocks, 0.0);
    for (int k = 0; k < m.blocks; ++k) {
        const int s = m.sub[k];
        for (int q = 0; q < kQuantities; ++q) {
            const int64_t left = t.need[s][q] - got[s][q];
            if (left > 0) w[k] += static_cast<double>(std::min(m.holds[k][q], left)) / static_cast<double>(left);
        }
    }
    return w;
}

// Links taken one at a time until `t` is met or nothing more can be protected; `taken` marks the
// links that may not be taken.
std::vector<int> grow(const PointModel& m, const Targets& t, const Links& available, std::vector<char> taken) {
    const int links = available.size();
    std::vector<int> chosen;
    // The block above each cut, -1 below an anchor.
    std::vector<int> cut_above(m.cuts, -1);
    for (int k = 0; k < m.blocks; ++k)
        if (m.up_cut[k] >= 0 && m.up_block[k] >= 0) cut_above[m.up_cut[k]] = m.up_block[k];
    for (;;) {
        const Protection now = protection_with(m, chosen);
        if (meets(t, now.amounts)) break;
        const std::vector<double> w = worth(m, t, now.amounts);
        netstage::UnionFind sides(m.blocks + m.cuts);
        std::vector<char> crossed(m.blocks, 0);
        for (int e : chosen) {
            for (const PointModel::Pass& p : m.passes[e]) sides.unite(p.a, p.b);
            for (int k : m.tops_of[e]) crossed[k] = 1;
        }
        // What each block would bring once joined over the cut above it: its own worth and that
        // of the blocks below already joined to it, bottom up.
        std::vector<double> pot(m.blocks, 0.0);
        for (auto i = m.order.size(); i-- > 0;) {
            const int k = m.order[i];
            if (now.block[k] || m.root[k]) continue;
            pot[k] += w[k];
            const int u = m.up_block[k];
            if (u >= 0 && sides.find(k) == sides.find(m.above(m.up_cut[k]))) pot[u] += pot[k];
        }
        // Per side group below a cut, not joined to the side above it: what joining it brings.
        std::vector<double> group(m.blocks + m.cuts, 0.0);
        for (int k = 0; k < m.blocks; ++k) {
            if (now.block[k] || m.root[k] || pot[k] <= 0 || m.up_cut[k] < 0) continue;
            if (m.top[k]) {
                if (now.designated[m.sub[k]] >= 0) group[sides.find(k)] += pot[k];
                continue;
            }
            if (sides.find(k) != sides.find(m.above(m.up_cut[k]))) group[sides.find(k)] += pot[k];
        }
        std::vector<int> anchor_side(m.cuts, -1);  // per anchor cut: the designated top's group
        for (int s = 0; s < m.subnetworks(); ++s) {
            const int d = now.designated[s];
            if (d >= 0 && m.up_cut[d] >= 0) anchor_side[m.up_cut[d]] = sides.find(d);
        }
        std::vector<int> newly;  // blocks a link protects, as its passes are walked from the top
        const auto is_protected = [&](int k) {
            return m.root[k] || now.block[k] || std::find(newly.begin(), newly.end(), k) != newly.end();
        };
        int best = -1, merge = -1;
        double best_score = 0;
        for (int e = 0; e < links; ++e) {
            if (taken[e] || !m.useful[e]) continue;
            double gain = 0;
            bool merges = false;
            newly.clear();
            for (int k : m.tops_of[e])
                if (!crossed[k] && now.designated[m.sub[k]] < 0) gain += pot[k], newly.push_back(k);
            for (const PointModel::Pass& p : m.passes[e]) {
                const int u = cut_above[p.cut] >= 0 ? (is_protected(cut_above[p.cut]) ? sides.find(m.above(p.cut)) : -1)
                                                    : anchor_side[p.cut];
                const int ra = sides.find(p.a), rb = sides.find(p.b);
                merges = merges || (ra != rb && (group[ra] > 0 || group[rb] > 0));
                if (u < 0 || (ra != u && rb != u)) continue;
                if (ra != rb) gain += group[ra == u ? rb : ra];
                for (int side : {p.a, p.b})
                    if (side < m.blocks) newly.push_back(side);
            }
            if (gain <= 0) {
                if (merges && (merge < 0 || available.cost[e] < available.cost[merge])) merge = e;
                continue;
            }
            const double c = available.cost[e];
            const double score = c > 0 ? gain / c : std::numeric_limits<double>::infinity();
            if (best < 0 || score > best_score) best = e, best_score = score;
        }
        if (best < 0) best = merge;  // no link alone brings anything: join two groups first
        if (best < 0) break;         // nothing more can be protected
        taken[best] = 1;
        chosen.push_back(best);
    }
    return chosen;
}

}  // namespace

std::vector<int> greedy_protection(const PointModel& m, const Targets& t, const Links& available) {
    // The cycle through an anchor that ranks first is the main loop: when the group grown first
    // cannot meet a target that another can, the links across its tops are left out and the
    // growth starts again, a few times at most.
    std::vector<char> banned(available.size(), 0);
    std::vector<int> chosen = grow(m, t, available, banned);
    for (int retry = 0; retry < 8 && !meets(t, protection_with(m, chosen).amounts); ++retry) {
        const Protection p = protection_with(m, chosen);
        bool any = false;
        for (int k = 0; k < m.blocks; ++k) {
            const int s = m.sub[k];
            if (!m.top[k] || !p.block[k]) continue;
            bool missed = false;
            for (int q = 0; q < kQuantities; ++q) missed = missed || p.amounts[s][q] < t.need[s][q];
            if (!missed) continue;
            for (int e : m.through[k]) any = any || !banned[e], banned[e] = 1;
        }
        if (!any) break;
        std::vector<int> again = grow(m, t, available, banned);
        if (meets(t, protection_with(m, again).amounts)) chosen = std::move(again);
    }
    // Dearest first, each link the others make unneeded goes.
    std::vector<int> order = chosen;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return available.cost[a] > available.cost[b]; });
    const std::vector<Amounts> reached = protection_with(m, chosen).amounts;
    Targets keep = t;  // what the links reach, when they fall short of the targets
    for (size_t s = 0; s < keep.need.size(); ++s)
        for (int q = 0; q < kQuantities; ++q) keep.need[s][q] = std::min(keep.need[s][q], reached[s][q]);
    for (int e : order) {
        std::vector<int> without;
        for (int k : chosen)
            if (k != e) without.push_back(k);
        if (meets(keep, protection_with(m, without).amounts)) chosen = std::move(without);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

}  // namespace netplan::planning
