#include "steiner/key_moves.h"

#include "steiner/key_pass.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace netplan::steiner {

namespace {

void eliminations(KeyPass& pass) {
    const KeyPaths& kp = pass.paths();
    std::vector<int> drop, roots;
    for (int v : pass.tree().order) {
        if (pass.terminal()[v] || pass.degree()[v] < 3) continue;
        drop.assign(1, kp.path_of[v]);
        roots.clear();
        for (int i = pass.below_start()[v]; i < pass.below_start()[v + 1]; ++i) {
            drop.push_back(pass.below()[i]);
            roots.push_back(kp.lower[pass.below()[i]]);
        }
        pass.try_move(drop, v, roots);
    }
}

// Key paths bottom-up. The boundary edges of the regions below each key vertex are kept in one
// heap by their connection's length, merged smaller into larger on the way up; an edge whose two
// regions are both below goes for good.
void exchanges(const Graph& g, KeyPass& pass) {
    const KeyPaths& kp = pass.paths();
    const RootedTree& rt = pass.tree();
    const Voronoi& vor = pass.regions();
    using Entry = std::pair<double, int>;
    std::vector<std::vector<Entry>> heap(static_cast<std::size_t>(g.n));
    // boundary[first[b]] .. : edges with one end in the region of tree vertex b.
    std::vector<int> first(static_cast<std::size_t>(g.n) + 1, 0), boundary;
    for (const Edge& e : g.edges) {
        const int a = vor.base[e.u], b = vor.base[e.v];
        if (a < 0 || b < 0 || a == b) continue;
        ++first[a + 1];
        ++first[b + 1];
    }
    for (int x = 0; x < g.n; ++x) first[x + 1] += first[x];
    boundary.resize(static_cast<std::size_t>(first[g.n]));
    {
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (int e = 0; e < static_cast<int>(g.edges.size()); ++e) {
            const int a = vor.base[g.edges[e].u], b = vor.base[g.edges[e].v];
            if (a < 0 || b < 0 || a == b) continue;
            boundary[fill[a]++] = e;
            boundary[fill[b]++] = e;
        }
    }
    auto push_region = [&](std::vector<Entry>& h, int b) {
        for (int i = first[b]; i < first[b + 1]; ++i) {
            const Edge& ed = g.edges[boundary[i]];
            h.push_back({vor.dist[ed.u] + ed.cost + vor.dist[ed.v], boundary[i]});
            std::push_heap(h.begin(), h.end(), std::greater<>());
        }
    };
    std::vector<int> drop(1), roots(1);
    for (auto it = rt.order.rbegin(); it != rt.order.rend(); ++it) {
        const int v = *it;
        if (v == rt.root || (!pass.terminal()[v] && pass.degree()[v] < 3)) continue;
        std::vector<Entry>& h = heap[v];
        push_region(h, v);
        for (int i = pass.below_start()[v]; i < pass.below_start()[v + 1]; ++i) {
            const int q = pass.below()[i];
            std::vector<Entry>& child = heap[kp.lower[q]];
            if (child.size() > h.size()) std::swap(child, h);
            for (const Entry& x : child) {
                h.push_back(x);
                std::push_heap(h.begin(), h.end(), std::greater<>());
            }
            std::vector<Entry>().swap(child);
            for (int j = kp.start[q]; j < kp.start[q + 1]; ++j) push_region(h, kp.inner[j]);
        }
        const int p = kp.path_of[v];
        // Off the heap: edges with both regions below v, or one in the path's inner vertices
        // (inside the parent's subtree, so below every later key vertex that sees them).
        auto inside = [&](int e) {
            for (int x : {g.edges[e].u, g.edges[e].v}) {
                const int b = vor.base[x];
                if (!rt.is_ancestor(v, b) && kp.path_of[b] != p) return false;
            }
            return true;
        };
        while (!h.empty() && inside(h.front().second)) {
            std::pop_heap(h.begin(), h.end(), std::greater<>());
            h.pop_back();
        }
        int outside = -1;
        if (!h.empty()) {
            const Edge& ed = g.edges[h.front().second];
            if (pass.usable(ed.u) && pass.usable(ed.v)) outside = h.front().second;
        }
        drop[0] = p;
        roots[0] = v;
        pass.try_move(drop, -1, roots, outside);
    }
}

}  // namespace

std::vector<int> key_moves(const Graph& g, const Adjacency& adj, const std::vector<int>& tree, int& moves) {
    moves = 0;
    if (g.terminals.size() < 2 || tree.empty()) return tree;
    KeyPass pass(g, adj, tree);
    eliminations(pass);
    exchanges(g, pass);
    moves = pass.moves();
    return pass.result();
}

}  // namespace netplan::steiner
