#include "steiner/tree.h"

#include "common/union_find.h"

#include <algorithm>

namespace netplan::steiner {

double tree_cost(const Graph& g, const std::vector<int>& edges) {
    double c = 0;
    for (int e : edges) c += g.edges[e].cost;
    return c;
}

std::string tree_fault(const Graph& g, const std::vector<int>& edges) {
    const int m = static_cast<int>(g.edges.size());
    std::vector<char> used(static_cast<std::size_t>(m), 0);
    netstage::UnionFind uf(g.n);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const int e = edges[i];
        const std::string at = "tree edge " + std::to_string(i) + " (edge id " + std::to_string(e) + ")";
        if (e < 0 || e >= m) return at + ": no such edge; ids run from 0 to " + std::to_string(m - 1);
        if (used[e]) return at + ": listed twice";
        used[e] = 1;
        if (uf.same(g.edges[e].u, g.edges[e].v)) return at + ": closes a cycle";
        uf.unite(g.edges[e].u, g.edges[e].v);
    }
    // One component: every vertex on an edge and every terminal share the first terminal's root.
    int anchor = !g.terminals.empty() ? g.terminals[0] : edges.empty() ? -1 : g.edges[edges[0]].u;
    if (anchor < 0) return "";
    for (std::size_t i = 0; i < g.terminals.size(); ++i)
        if (!uf.same(g.terminals[i], anchor))
            return "terminal " + std::to_string(i) + " (vertex " + std::to_string(g.terminals[i]) +
                   ") is not joined to vertex " + std::to_string(anchor) + " by the tree";
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (!uf.same(g.edges[edges[i]].u, anchor))
            return "tree edge " + std::to_string(i) + " (edge id " + std::to_string(edges[i]) +
                   ") is not joined to vertex " + std::to_string(anchor) + " by the tree";
    return "";
}

std::vector<char> tree_vertices(const Graph& g, const std::vector<int>& edges) {
    std::vector<char> in = terminal_mask(g);
    for (int e : edges) in[g.edges[e].u] = in[g.edges[e].v] = 1;
    return in;
}

std::vector<int> prune_leaves(const Graph& g, const Adjacency& adj, const std::vector<int>& edges) {
    std::vector<char> in(g.edges.size(), 0);
    std::vector<int> degree(static_cast<std::size_t>(g.n), 0);
    for (int e : edges) {
        in[e] = 1;
        ++degree[g.edges[e].u];
        ++degree[g.edges[e].v];
    }
    const std::vector<char> terminal = terminal_mask(g);
    std::vector<int> leaves;
    for (int x = 0; x < g.n; ++x)
        if (degree[x] == 1 && !terminal[x]) leaves.push_back(x);
    while (!leaves.empty()) {
        const int x = leaves.back();
        leaves.pop_back();
        if (degree[x] != 1) continue;
        for (int i = adj.start[x]; i < adj.start[x + 1]; ++i) {
            const int e = adj.edge[i];
            if (!in[e]) continue;
            in[e] = 0;
            --degree[x];
            const int y = adj.other(g, e, x);
            if (--degree[y] == 1 && !terminal[y]) leaves.push_back(y);
            break;
        }
    }
    std::vector<int> kept;
    kept.reserve(edges.size());
    for (int e = 0; e < static_cast<int>(in.size()); ++e)
        if (in[e]) kept.push_back(e);
    return kept;
}

}  // namespace netplan::steiner
