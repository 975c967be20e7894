#include "steiner/tree_links.h"

#include "steiner/key_paths.h"
#include "steiner/rooted_tree.h"

#include <algorithm>

namespace netplan::steiner {

TreeLinks tree_links(const Graph& g, const Adjacency& adj, const std::vector<int>& tree) {
    TreeLinks out;
    if (g.terminals.empty() || tree.empty()) return out;
    std::vector<char> in_edge(g.edges.size(), 0);
    std::vector<int> degree(static_cast<std::size_t>(g.n), 0);
    for (int e : tree) {
        in_edge[e] = 1;
        ++degree[g.edges[e].u];
        ++degree[g.edges[e].v];
    }
    const std::vector<char> terminal = terminal_mask(g);
    const RootedTree rt = root_tree(g, adj, in_edge, g.terminals[0]);
    const KeyPaths kp = key_paths(g, rt, terminal, degree);
    for (int v : rt.order)
        if (!terminal[v] && degree[v] >= 3) out.junctions.push_back(v);
    std::sort(out.junctions.begin(), out.junctions.end());
    out.links.resize(static_cast<std::size_t>(kp.count()));
    for (int p = 0; p < kp.count(); ++p) {
        TreeLink& l = out.links[p];
        l.from = kp.upper[p];
        l.to = kp.lower[p];
        l.cost = kp.cost[p];
        for (int x = kp.lower[p]; x != kp.upper[p]; x = rt.parent[x]) l.edges.push_back(rt.parent_edge[x]);
        std::reverse(l.edges.begin(), l.edges.end());
    }
    return out;
}

}  // namespace netplan::steiner
