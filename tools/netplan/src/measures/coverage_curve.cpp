#include "measures/coverage_curve.h"

#include "base/point_positions.h"

#include "common/union_find.h"
#include "base/cost_sum.h"

#include <cstdint>
#include <unordered_map>

namespace netplan {
namespace {

struct Edge {
    int u, v;
};

// The spanning forest of `edges` in their order, rooted: parent and depth of every point.
struct Forest {
    std::vector<int> parent, depth;
    std::vector<bool> closes;  // per edge: it joined two points already connected

    Forest(int n, const std::vector<Edge>& edges) : parent(n, -1), depth(n, 0), closes(edges.size()) {
        netstage::UnionFind uf(n);
        std::vector<int> start(n + 1, 0), to;
        for (size_t e = 0; e < edges.size(); ++e) {
            const int a = uf.find(edges[e].u), b = uf.find(edges[e].v);
            closes[e] = a == b;
            if (a == b) continue;
            uf.unite_roots(a, b);
            ++start[edges[e].u + 1], ++start[edges[e].v + 1];
        }
        for (int v = 0; v < n; ++v) start[v + 1] += start[v];
        to.resize(start[n]);
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (size_t e = 0; e < edges.size(); ++e)
            if (!closes[e]) to[fill[edges[e].u]++] = edges[e].v, to[fill[edges[e].v]++] = edges[e].u;
        std::vector<bool> seen(n, false);
        std::vector<int> queue;
        for (int root = 0; root < n; ++root) {
            if (seen[root]) continue;
            seen[root] = true;
            queue.assign(1, root);
            for (size_t h = 0; h < queue.size(); ++h)
                for (int k = start[queue[h]]; k < start[queue[h] + 1]; ++k)
                    if (!seen[to[k]]) {
                        seen[to[k]] = true;
                        parent[to[k]] = queue[h];
                        depth[to[k]] = depth[queue[h]] + 1;
                        queue.push_back(to[k]);
                    }
        }
    }
};

}  // namespace

std::vector<CurvePoint> coverage_curve(const Points& p, const std::unordered_map<int, int>& at, const Links& built,
                                       const Links& tree, const Links& loops, size_t max_entries, int counted) {
    const int n = p.size();
    const int sites = counted < 0 || counted > n ? n : counted;
    // Edges in time order: built and tree (time 0), then the loop links; ends unknown to points.csv
    // are left out (they join nothing on the map either).
    std::vector<Edge> edges;
    std::vector<int> loop_edge(loops.size(), -1);
    const PointPositions pos(at);
    auto add = [&](int a, int b) {
        const int x = pos.find(a), y = pos.find(b);
        if (x < 0 || y < 0 || x == y) return -1;
        edges.push_back({x, y});
        return static_cast<int>(edges.size()) - 1;
    };
    for (int i = 0; i < built.size(); ++i) add(built.a[i], built.b[i]);
    for (int i = 0; i < tree.size(); ++i) add(tree.a[i], tree.b[i]);
    const size_t base = edges.size();
    for (int i = 0; i < loops.size(); ++i) loop_edge[i] = add(loops.a[i], loops.b[i]);
    const Forest f(n, edges);

    // Each set is a connected piece of the forest whose links are on cycles; top[root] is its
    // point nearest the forest's root, whose parent link is still a bridge.
    netstage::UnionFind uf(n);
    std::vector<int> top(n);
    for (int v = 0; v < n; ++v) top[v] = v;
    std::vector<bool> on(n, false);
    int64_t total_taille = 0, points_on = 0, taille_on = 0;
    for (int t : p.taille) total_taille += t;
    auto mark = [&](int v) {
        if (on[v]) return;
        on[v] = true;
        points_on += v < sites;
        taille_on += p.taille[v];
    };
    auto close = [&](const Edge& e) {
        int a = top[uf.find(e.u)], b = top[uf.find(e.v)];
        while (a != b) {
            if (f.depth[a] < f.depth[b]) std::swap(a, b);
            const int up = f.parent[a];  // a is deeper: its parent link lies on the cycle
            mark(a);
            mark(up);
            const int keep = top[uf.find(up)];
            top[uf.unite(a, up)] = keep;
            a = keep;
        }
    };
    for (size_t e = 0; e < base; ++e)
        if (f.closes[e]) close(edges[e]);

    const int m = loops.size();
    std::vector<CurvePoint> curve;
    const size_t want = max_entries < 2 ? 2 : max_entries;
    const bool all = static_cast<size_t>(m) + 1 <= want;
    size_t kept = 0;
    CostSum cost;
    auto record = [&](int k) {
        // Keep entry k when it is the next of `want` evenly spaced ones (or every entry).
        if (!all && k != m && static_cast<uint64_t>(k) * (want - 1) < kept * static_cast<uint64_t>(m)) return;
        const double ps = sites ? static_cast<double>(points_on) / sites : 0.0;
        const double ts = total_taille ? static_cast<double>(taille_on) / total_taille : 0.0;
        curve.push_back({cost.value(), ps, ts});
        ++kept;
    };
    record(0);
    for (int k = 0; k < m; ++k) {
        cost.add(loops.cost[k]);
        if (loop_edge[k] >= 0 && f.closes[loop_edge[k]]) close(edges[loop_edge[k]]);
        record(k + 1);
    }
    return curve;
}

}  // namespace netplan
