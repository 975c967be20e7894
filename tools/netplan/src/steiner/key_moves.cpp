#include "steiner/key_moves.h"

#include "steiner/key_pass.h"
#include "steiner/pairing_heap.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace netplan::steiner {

namespace {

// Each non-terminal key vertex, top-down, with the key paths at it.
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
// heap by the length of their connection, melded on the way up; an edge whose two regions are
// both below goes for good.
void exchanges(const Graph& g, KeyPass& pass) {
    const KeyPaths& kp = pass.paths();
    const RootedTree& rt = pass.tree();
    const Voronoi& vor = pass.regions();
    PairingHeaps heaps;
    std::vector<int> heap(static_cast<std::size_t>(g.n), -1);  // of each key vertex but the root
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
    auto is_key = [&](int x) { return x == rt.root || pass.terminal()[x] || pass.degree()[x] >= 3; };
    // The key path whose inner vertex x is, -1 at key vertices.
    auto inner_of = [&](int x) { return is_key(x) ? -1 : kp.path_of[x]; };
    // An edge between the regions of b and of a vertex on the same key path as b joins two regions
    // that are on one side of every key path it could replace: it is not pushed.
    auto push_region = [&](int& h, int b) {
        const int q = inner_of(b);
        for (int i = first[b]; i < first[b + 1]; ++i) {
            const Edge& ed = g.edges[boundary[i]];
            const int other = vor.base[ed.u] == b ? vor.base[ed.v] : vor.base[ed.u];
            if (q >= 0 ? inner_of(other) == q || other == kp.lower[q] || other == kp.upper[q]
                       : inner_of(other) == kp.path_of[b])
                continue;
            h = heaps.meld(h, heaps.make(vor.dist[ed.u] + ed.cost + vor.dist[ed.v], boundary[i]));
        }
    };
    std::vector<int> drop(1), roots(1);
    for (auto it = rt.order.rbegin(); it != rt.order.rend(); ++it) {
        const int v = *it;
        if (v == rt.root || (!pass.terminal()[v] && pass.degree()[v] < 3)) continue;
        int& h = heap[v];
        push_region(h, v);
        for (int i = pass.below_start()[v]; i < pass.below_start()[v + 1]; ++i) {
            const int q = pass.below()[i];
            h = heaps.meld(h, heap[kp.lower[q]]);
            heap[kp.lower[q]] = -1;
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
        while (h >= 0 && inside(heaps.value(h))) h = heaps.pop(h);
        int outside = -1;
        if (h >= 0) {
            const Edge& ed = g.edges[heaps.value(h)];
            if (pass.usable(ed.u) && pass.usable(ed.v)) outside = heaps.value(h);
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
