#include "planning/point_model.h"

#include "common/union_find.h"
#include "failures/blocks.h"
#include "failures/main_loop.h"
#include "failures/rooted_forest.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>

namespace netplan::planning {
namespace {

// The paths of the links together pass at most this many cuts and tops.
constexpr int64_t kMaxPassEntries = 5'000'000;

constexpr std::optional<int> LoopingOptions::*kTarget[kQuantities] = {
    &LoopingOptions::stop_points, &LoopingOptions::stop_hubs, &LoopingOptions::stop_large,
    &LoopingOptions::stop_taille};

bool any_switched_on(const LoopingOptions& o) {
    return std::any_of(std::begin(kTarget), std::end(kTarget), [&](auto t) { return (o.*t).has_value(); });
}

Amounts amounts_of(const Points& points, int v, int large_size) {
    Amounts a{};
    a[kPoints] = points.counts(v);
    a[kHubs] = points.sup[v] == 1;
    a[kLarge] = points.taille[v] >= large_size;
    a[kTaille] = std::max(points.taille[v], 0);
    return a;
}

void add(Amounts& to, const Amounts& a) {
    for (int q = 0; q < kQuantities; ++q) to[q] += a[q];
}

// The main loop's ranking: hubs, then points, then taille.
auto rank(const Amounts& a) { return std::tuple(a[kHubs], a[kPoints], a[kTaille]); }

}  // namespace

PointModel point_model(const Points& points, const Links& current, const Links& available,
                       int large_size, std::chrono::steady_clock::time_point deadline) {
    auto check = [&] {
        if (std::chrono::steady_clock::now() >= deadline)
            throw TimeLimitReached("the time limit passed while the protection program was built");
    };
    const int n = points.size();
    std::unordered_map<int, int> at;
    for (int i = 0; i < n; ++i) at.emplace(points.id[i], i);
    std::vector<int> la, lb;
    for (int e = 0; e < current.size(); ++e) {
        auto a = at.find(current.a[e]), b = at.find(current.b[e]);
        if (a == at.end() || b == at.end()) continue;
        la.push_back(a->second);
        lb.push_back(b->second);
    }
    failures::NetworkView net;
    net.id = points.id, net.sup = points.sup, net.taille = points.taille;
    net.link_a = la, net.link_b = lb;
    const failures::Blocks b = failures::find_blocks(net);
    const failures::MainLoops ml = failures::main_loops(net, b);
    check();

    // Block-cut tree: the blocks, then one node per articulation point or isolated point.
    std::vector<int> node(n), cut_of_node;
    int nodes = b.count;
    std::vector<int> cut_number(n, -1);
    PointModel m;
    for (int v = 0; v < n; ++v) {
        if (b.block_of_point[v] >= 0) {
            node[v] = b.block_of_point[v];
            continue;
        }
        node[v] = nodes++;
        cut_of_node.push_back(b.cut[v] ? m.cuts : -1);
        if (b.cut[v]) cut_number[v] = m.cuts++;
    }
    const auto cut_at = [&](int x) { return x >= b.count ? cut_of_node[x - b.count] : -1; };
    std::vector<int> eu, ev, roots;
    for (int k = 0; k < b.count; ++k)
        for (auto i = b.point_start[k]; i < b.point_start[k + 1]; ++i)
            if (b.cut[b.points[i]]) eu.push_back(k), ev.push_back(node[b.points[i]]);
    for (int p = 0; p < b.parts; ++p) roots.push_back(ml.block[p] >= 0 ? ml.block[p] : node[ml.anchor[p]]);
    const failures::RootedForest f = failures::hang_forest(nodes, eu, ev, roots);
    std::vector<int> depth(nodes, 0);
    for (int x : f.order)
        if (f.parent[x] >= 0) depth[x] = depth[f.parent[x]] + 1;
    check();

    m.blocks = b.count;
    m.sub.assign(b.count, -1);
    m.root.assign(b.count, 0);
    m.top.assign(b.count, 0);
    m.up_cut.assign(b.count, -1);
    m.up_block.assign(b.count, -1);
    m.holds.assign(b.count, Amounts{});
    m.total.assign(b.parts, Amounts{});
    m.safe.assign(b.parts, Amounts{});
    for (int k = 0; k < b.count; ++k) {
        const int p = b.part[b.points[b.point_start[k]]];
        m.sub[k] = p;
        const int up = f.parent[k];
        if (up < 0) {  // the main loop, or the block of an anchor that is no articulation point
            m.root[k] = ml.block[p] == k;
            m.top[k] = !m.root[k];
            continue;
        }
        m.up_cut[k] = cut_at(up);
        if (f.parent[up] < 0) m.top[k] = 1;  // below an anchor that is an articulation point
        else m.up_block[k] = f.parent[up];
    }
    for (int x : f.order)
        if (x < b.count) m.order.push_back(x);
    for (int v = 0; v < n; ++v) {
        const int p = b.part[v];
        const Amounts a = amounts_of(points, v, large_size);
        add(m.total[p], a);
        if (ml.block[p] >= 0 ? ml.on[v] != 0 : ml.anchor[p] == v) {
            add(m.safe[p], a);
            continue;
        }
        const int home = b.block_of_point[v] >= 0 ? b.block_of_point[v] : f.parent[node[v]];
        add(m.holds[home], a);
    }

    // Each link's path in the tree: the cuts it passes (with the sides it joins) and the tops.
    const int links = available.size();
    m.at_cut.assign(m.cuts, {});
    m.passes.assign(links, {});
    m.through.assign(b.count, {});
    m.tops_of.assign(links, {});
    m.useful.assign(links, 0);
    int64_t entries = 0;
    std::vector<int> up, down, pass_depth;
    for (int e = 0; e < links; ++e) {
        if (e % 1024 == 0) check();
        auto ia = at.find(available.a[e]), ib = at.find(available.b[e]);
        if (ia == at.end() || ib == at.end()) continue;
        if (b.part[ia->second] != b.part[ib->second]) continue;  // it would be a bridge itself
        int x = node[ia->second], y = node[ib->second];
        if (x == y) {  // within one block: no blocks merge, but a top bridge becomes a cycle
            if (x < b.count && m.top[x] && ia->second != ib->second) {
                m.tops_of[e].push_back(x), m.through[x].push_back(e);
                m.useful[e] = 1;
            }
            continue;
        }
        up.clear(), down.clear();
        while (depth[x] > depth[y]) up.push_back(x), x = f.parent[x];
        while (depth[y] > depth[x]) down.push_back(y), y = f.parent[y];
        while (x != y) up.push_back(x), x = f.parent[x], down.push_back(y), y = f.parent[y];
        up.push_back(x);
        up.insert(up.end(), down.rbegin(), down.rend());
        entries += static_cast<int64_t>(up.size());
        if (entries > kMaxPassEntries)
            throw CoveringTooLarge("the protection program of the loops would hold more than " +
                                   std::to_string(kMaxPassEntries) + " link-cut entries");
        const auto side = [&](int c, int x2) { return x2 == f.parent[c] ? m.above(cut_at(c)) : x2; };
        for (size_t i = 0; i < up.size(); ++i) {
            const int c = up[i];
            if (c < b.count) {
                if (m.top[c]) m.tops_of[e].push_back(c), m.through[c].push_back(e);
                continue;
            }
            if (i == 0 || i + 1 == up.size() || cut_at(c) < 0) continue;  // an end passes no cut
            const PointModel::Pass pass{cut_at(c), side(c, up[i - 1]), side(c, up[i + 1])};
            m.passes[e].push_back(pass);
            m.at_cut[pass.cut].push_back({e, pass.a, pass.b});
            pass_depth.push_back(depth[c]);
        }
        // From the top down: each pass after those nearer the main loop.
        std::vector<int> by_depth(m.passes[e].size());
        for (size_t i = 0; i < by_depth.size(); ++i) by_depth[i] = static_cast<int>(i);
        std::stable_sort(by_depth.begin(), by_depth.end(), [&](int i, int j) { return pass_depth[i] < pass_depth[j]; });
        std::vector<PointModel::Pass> sorted;
        for (int i : by_depth) sorted.push_back(m.passes[e][i]);
        m.passes[e] = std::move(sorted);
        pass_depth.clear();
        m.useful[e] = !m.passes[e].empty() || !m.tops_of[e].empty();
    }
    std::vector<int> all;
    for (int e = 0; e < links; ++e)
        if (m.useful[e]) all.push_back(e);
    m.reachable = protection_with(m, all).most;
    return m;
}

Protection protection_with(const PointModel& m, const std::vector<int>& links,
                           const std::vector<char>* designated) {
    netstage::UnionFind sides(m.blocks + m.cuts);
    std::vector<char> crossed(m.blocks, 0);
    for (int e : links) {
        for (const PointModel::Pass& p : m.passes[e]) sides.unite(p.a, p.b);
        for (int t : m.tops_of[e]) crossed[t] = 1;
    }
    // Joined up to the main loop, or to a top that lies on a cycle, blocks from the top down.
    std::vector<char> ok(m.blocks, 0);
    std::vector<int> top_of(m.blocks, -1);
    for (int k : m.order) {
        if (m.root[k]) {
            ok[k] = 1;
            continue;
        }
        if (m.top[k]) {
            ok[k] = crossed[k];
            top_of[k] = k;
            continue;
        }
        const int u = m.up_block[k];
        top_of[k] = top_of[u];
        ok[k] = ok[u] && sides.find(k) == sides.find(m.above(m.up_cut[k]));
    }
    // The tops of a sub-network joined over its anchor protect together; one group of them is the
    // main loop's.
    const auto group = [&](int t) { return m.up_cut[t] < 0 ? t : sides.find(t); };
    std::unordered_map<int, Amounts> of_group;
    for (int k = 0; k < m.blocks; ++k)
        if (ok[k] && top_of[k] >= 0) add(of_group[group(top_of[k])], m.holds[k]);
    Protection out;
    out.designated.assign(m.subnetworks(), -1);
    std::vector<int> chosen(m.subnetworks(), -1);
    for (int k : m.order) {
        if (!m.top[k] || !ok[k]) continue;
        const int s = m.sub[k];
        const int g = group(k);
        if (designated) {
            if ((*designated)[k]) chosen[s] = g, out.designated[s] = k;
            continue;
        }
        if (chosen[s] < 0 || rank(of_group[g]) > rank(of_group[chosen[s]]))
            chosen[s] = g, out.designated[s] = k;
    }
    out.most = m.safe;
    for (int k : m.order) {
        if (!m.top[k] || !ok[k]) continue;  // each group once or more: a maximum all the same
        const int s = m.sub[k];
        Amounts a = m.safe[s];
        add(a, of_group[group(k)]);
        for (int q = 0; q < kQuantities; ++q) out.most[s][q] = std::max(out.most[s][q], a[q]);
    }
    out.block.assign(m.blocks, 0);
    out.amounts = m.safe;
    for (int k = 0; k < m.blocks; ++k) {
        const bool in = ok[k] && (top_of[k] < 0 || group(top_of[k]) == chosen[m.sub[k]]);
        if (!in || m.root[k]) continue;
        out.block[k] = 1;
        add(out.amounts[m.sub[k]], m.holds[k]);
    }
    for (int s = 0; s < m.subnetworks(); ++s)
        for (int q = 0; q < kQuantities; ++q) out.most[s][q] = std::max(out.most[s][q], out.amounts[s][q]);
    return out;
}

Targets point_targets(const PointModel& m, const LoopingTable& table) {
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
            const int64_t pct = std::clamp(*target, 0, 100);
            const int64_t need = (pct * m.total[s][q] + 99) / 100;
            t.need[s][q] = std::min(need, m.reachable[s][q]);
        }
    return t;
}

Targets point_targets_reached(const PointModel& m, const LoopingTable& table,
                              const std::vector<int>& links) {
    Targets t;
    const std::vector<Amounts> r = protection_with(m, links).amounts;
    t.need.assign(m.subnetworks(), Amounts{});
    const LoopingOptions o = options_of(table);
    const bool any = any_switched_on(o);
    for (int s = 0; s < m.subnetworks(); ++s)
        for (int q = 0; q < kQuantities; ++q)
            if (any ? (o.*kTarget[q]).has_value() : q == kPoints) t.need[s][q] = r[s][q];
    return t;
}

bool meets(const Targets& t, const std::vector<Amounts>& amounts) {
    for (size_t s = 0; s < t.need.size(); ++s)
        for (int q = 0; q < kQuantities; ++q)
            if (amounts[s][q] < t.need[s][q]) return false;
    return true;
}

}  // namespace netplan::planning
