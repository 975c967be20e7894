#include "planning/covering_model.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

namespace netplan::planning {
namespace {

// Each quantity's stop target among the named options.
constexpr std::optional<int> LoopingOptions::*kTarget[kQuantities] = {
    &LoopingOptions::stop_points, &LoopingOptions::stop_hubs, &LoopingOptions::stop_large,
    &LoopingOptions::stop_taille};

bool any_switched_on(const LoopingOptions& o) {
    return std::any_of(std::begin(kTarget), std::end(kTarget), [&](auto t) { return (o.*t).has_value(); });
}

}  // namespace

CoveringModel covering_model(const Points& points, const Links& current, const Links& available,
                             int large_size, std::chrono::steady_clock::time_point deadline) {
    auto check = [&] {
        if (std::chrono::steady_clock::now() >= deadline)
            throw TimeLimitReached("the time limit passed while the covering program was built");
    };
    CoveringModel m;
    m.forest = bridge_forest(points, current);
    check();
    const BridgeForest& f = m.forest;
    m.holds.assign(f.pieces(), Amounts{});
    for (int i = 0; i < points.size(); ++i) {
        Amounts& h = m.holds[f.piece_of[i]];
        h[kPoints] += points.counts(i);
        h[kHubs] += points.sup[i] == 1;
        h[kLarge] += points.taille[i] >= large_size;
        h[kTaille] += std::max(points.taille[i], 0);
    }
    m.total.assign(f.trees, Amounts{});
    m.looped.assign(f.trees, Amounts{});
    for (int p = 0; p < f.pieces(); ++p)
        for (int q = 0; q < kQuantities; ++q) {
            m.total[f.tree[p]][q] += m.holds[p][q];
            if (f.looped(p)) m.looped[f.tree[p]][q] += m.holds[p][q];
        }

    std::unordered_map<int, int> at;
    for (int i = 0; i < points.size(); ++i) at.emplace(points.id[i], i);
    std::vector<std::pair<int, int>>& ends = m.ends;
    ends.assign(available.size(), {-1, -1});  // pieces, when they differ
    int64_t entries = 0;
    const PathLengths lengths(f);
    check();
    for (int e = 0; e < available.size(); ++e) {
        if (e % 4096 == 0) check();
        auto a = at.find(available.a[e]), b = at.find(available.b[e]);
        if (a == at.end() || b == at.end()) continue;
        const int pa = f.piece_of[a->second], pb = f.piece_of[b->second];
        if (pa == pb) continue;  // within one piece: no bridge crossed
        ends[e] = {pa, pb};
        entries += lengths.pieces_between(pa, pb);
    }
    if (entries > kMaxCoverEntries)
        throw CoveringTooLarge("the covering program of the loops would hold " +
                               std::to_string(entries) + " link-piece entries (at most " +
                               std::to_string(kMaxCoverEntries) + ")");
    m.cover.assign(available.size(), {});
    for (int e = 0; e < available.size(); ++e) {
        if (e % 1024 == 0) check();
        const auto [pa, pb] = ends[e];
        if (pa < 0) continue;
        // Between two trees the link would be a bridge itself: it covers nothing on its own.
        // The tree spans every part that candidates join, so available links never do that.
        for (int p : forest_path(f, pa, pb))
            if (!f.looped(p)) m.cover[e].push_back(p);
        std::sort(m.cover[e].begin(), m.cover[e].end());
        if (m.cover[e].empty()) ends[e] = {-1, -1};
    }
    std::vector<int> all(available.size());
    for (int e = 0; e < available.size(); ++e) all[e] = e;
    m.reachable = reached_with(m, all);
    return m;
}

std::vector<bool> on_loop_with(const CoveringModel& m, const std::vector<int>& links) {
    std::vector<bool> on(m.forest.pieces(), false);
    for (int p = 0; p < m.forest.pieces(); ++p) on[p] = m.forest.looped(p);
    for (int e : links)
        for (int p : m.cover[e]) on[p] = true;
    return on;
}

std::vector<Amounts> reached_with(const CoveringModel& m, const std::vector<int>& links) {
    const std::vector<bool> on = on_loop_with(m, links);
    std::vector<Amounts> r(m.subnetworks(), Amounts{});
    for (int p = 0; p < m.forest.pieces(); ++p)
        if (on[p])
            for (int q = 0; q < kQuantities; ++q) r[m.forest.tree[p]][q] += m.holds[p][q];
    return r;
}

PieceDemands piece_demands(const CoveringModel& m, const Targets& t) {
    PieceDemands d;
    // Per (sub-network, quantity): a full target makes every piece holding that quantity
    // required; a partial one becomes a constraint over the pieces holding it.
    const int subs = m.subnetworks();
    std::vector<std::array<int, kQuantities>> con(subs);
    std::vector<std::array<bool, kQuantities>> full(subs);
    for (int s = 0; s < subs; ++s)
        for (int q = 0; q < kQuantities; ++q) {
            con[s][q] = -1;
            const int64_t need = std::min(t.need[s][q], m.reachable[s][q]);
            full[s][q] = need > m.looped[s][q] && need == m.reachable[s][q];
            if (need > m.looped[s][q] && !full[s][q]) {
                con[s][q] = static_cast<int>(d.rhs.size());
                d.rhs.push_back(need - m.looped[s][q]);
            }
        }
    std::vector<char> covered(m.forest.pieces(), 0);
    for (const auto& c : m.cover)
        for (int p : c) covered[p] = 1;
    d.required.assign(m.forest.pieces(), 0);
    d.gives.assign(m.forest.pieces(), {});
    for (int p = 0; p < m.forest.pieces(); ++p) {
        if (m.forest.looped(p) || !covered[p]) continue;
        const int s = m.forest.tree[p];
        std::vector<std::pair<int, int64_t>> gives;
        for (int q = 0; q < kQuantities; ++q) {
            if (m.holds[p][q] <= 0) continue;
            d.required[p] = d.required[p] || full[s][q];
            if (con[s][q] >= 0) gives.push_back({con[s][q], m.holds[p][q]});
        }
        if (d.required[p])  // it will be covered: what it gives is counted now
            for (auto [c, a] : gives) d.rhs[c] -= a;
        else
            d.gives[p] = std::move(gives);
    }
    return d;
}

Targets targets_from_table(const CoveringModel& m, const LoopingTable& table) {
    Targets t;
    t.need.assign(m.subnetworks(), Amounts{});
    const LoopingOptions o = options_of(table);
    const bool any = any_switched_on(o);
    for (int s = 0; s < m.subnetworks(); ++s)
        for (int q = 0; q < kQuantities; ++q) {
            if (!any) {
                if (q == kPoints) t.need[s][q] = m.reachable[s][q];
                continue;
            }
            const std::optional<int>& target = o.*kTarget[q];
            if (!target) continue;
            // The least amount whose share is not below the threshold: 100 * amount >= pct * total.
            const int64_t pct = std::clamp(*target, 0, 100);
            const int64_t whole = m.total[s][q];
            const int64_t need = (pct * whole + 99) / 100;
            t.need[s][q] = std::min(need, m.reachable[s][q]);
        }
    return t;
}

Targets targets_reached(const CoveringModel& m, const LoopingTable& table,
                        const std::vector<int>& links) {
    Targets t;
    const std::vector<Amounts> r = reached_with(m, links);
    t.need.assign(m.subnetworks(), Amounts{});
    const LoopingOptions o = options_of(table);
    const bool any = any_switched_on(o);
    for (int s = 0; s < m.subnetworks(); ++s)
        for (int q = 0; q < kQuantities; ++q)
            if (any ? (o.*kTarget[q]).has_value() : q == kPoints) t.need[s][q] = r[s][q];
    return t;
}

}  // namespace netplan::planning
