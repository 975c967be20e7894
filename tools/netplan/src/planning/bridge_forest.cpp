#include "planning/bridge_forest.h"

#include "common/union_find.h"
#include "stages/bridges.h"

#include <algorithm>
#include <unordered_map>

namespace netplan::planning {

BridgeForest bridge_forest(const Points& points, const Links& network) {
    const int n = points.size();
    const PointGraph g = point_graph(points, network);
    const std::vector<std::pair<int, int>>& ends = g.ends;
    const std::vector<bool> bridge = bridges(g);

    // Pieces: the parts joined by links that are not bridges, numbered in point order.
    netstage::UnionFind uf(n);
    for (int e = 0; e < network.size(); ++e)
        if (ends[e].first >= 0 && !bridge[e]) uf.unite(ends[e].first, ends[e].second);
    BridgeForest f;
    f.piece_of.assign(n, -1);
    std::vector<int> piece_of_root(n, -1);
    for (int v = 0; v < n; ++v) {
        int& p = piece_of_root[uf.find(v)];
        if (p < 0) {
            p = f.pieces();
            f.size.push_back(0);
        }
        f.piece_of[v] = p;
        ++f.size[p];
    }

    // The bridges between pieces, then a breadth-first walk from each unvisited piece.
    const int m = f.pieces();
    std::vector<std::vector<int>> next(m);
    for (int e = 0; e < network.size(); ++e) {
        if (ends[e].first < 0 || !bridge[e]) continue;
        const int pa = f.piece_of[ends[e].first], pb = f.piece_of[ends[e].second];
        next[pa].push_back(pb);
        next[pb].push_back(pa);
    }
    f.parent.assign(m, -1);
    f.depth.assign(m, -1);
    f.tree.assign(m, -1);
    std::vector<int> queue;
    queue.reserve(m);
    for (int r = 0; r < m; ++r) {
        if (f.depth[r] >= 0) continue;
        const int t = f.trees++;
        f.depth[r] = 0;
        f.tree[r] = t;
        queue.assign(1, r);
        for (size_t q = 0; q < queue.size(); ++q) {
            const int p = queue[q];
            for (int c : next[p]) {
                if (f.depth[c] >= 0) continue;
                f.depth[c] = f.depth[p] + 1;
                f.parent[c] = p;
                f.tree[c] = t;
                queue.push_back(c);
            }
        }
    }
    return f;
}

std::vector<int> forest_path(const BridgeForest& f, int a, int b) {
    if (f.tree[a] != f.tree[b]) return {};
    std::vector<int> up, down;  // from a upwards, from b upwards, to their common ancestor
    while (f.depth[a] > f.depth[b]) up.push_back(a), a = f.parent[a];
    while (f.depth[b] > f.depth[a]) down.push_back(b), b = f.parent[b];
    while (a != b) {
        up.push_back(a), a = f.parent[a];
        down.push_back(b), b = f.parent[b];
    }
    up.push_back(a);
    up.insert(up.end(), down.rbegin(), down.rend());
    return up;
}

PathLengths::PathLengths(const BridgeForest& f) : f_(f) {
    const int m = f.pieces();
    int max_depth = 0;
    for (int d : f.depth) max_depth = std::max(max_depth, d);
    up_.emplace_back(m);
    for (int p = 0; p < m; ++p) up_[0][p] = f.parent[p] < 0 ? p : f.parent[p];
    for (int k = 1; (1 << (k - 1)) < max_depth; ++k) {
        std::vector<int> next(m);
        for (int p = 0; p < m; ++p) next[p] = up_[k - 1][up_[k - 1][p]];
        up_.push_back(std::move(next));
    }
}

int PathLengths::common_ancestor(int a, int b) const {
    const int da = f_.depth[a], db = f_.depth[b];
    if (da < db) std::swap(a, b);
    for (int k = static_cast<int>(up_.size()) - 1, lift = std::abs(da - db); k >= 0; --k)
        if (lift >> k & 1) a = up_[k][a];
    for (int k = static_cast<int>(up_.size()) - 1; k >= 0 && a != b; --k)
        if (up_[k][a] != up_[k][b]) a = up_[k][a], b = up_[k][b];
    return a == b ? a : f_.parent[a];
}

int64_t PathLengths::pieces_between(int a, int b) const {
    if (f_.tree[a] != f_.tree[b]) return 0;
    const int top = common_ancestor(a, b);
    return static_cast<int64_t>(f_.depth[a]) + f_.depth[b] - 2 * static_cast<int64_t>(f_.depth[top]) + 1;
}

}  // namespace netplan::planning
