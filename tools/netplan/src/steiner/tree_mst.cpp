#include "steiner/tree_mst.h"

#include "steiner/tree.h"

#include "common/union_find.h"

#include <algorithm>

namespace netplan::steiner {

std::vector<int> mst_prune(const Graph& g, const Adjacency& adj, const std::vector<char>& in) {
    std::vector<std::pair<double, int>> induced;
    for (int x = 0; x < g.n; ++x) {
        if (!in[x]) continue;
        for (int i = adj.start[x]; i < adj.start[x + 1]; ++i) {
            const int e = adj.edge[i];
            const int y = adj.other(g, e, x);
            if (in[y] && x < y) induced.push_back({g.edges[e].cost, e});
        }
    }
    std::sort(induced.begin(), induced.end());
    netstage::UnionFind uf(g.n);
    std::vector<int> forest;
    for (const auto& [c, e] : induced)
        if (!uf.same(g.edges[e].u, g.edges[e].v)) {
            uf.unite(g.edges[e].u, g.edges[e].v);
            forest.push_back(e);
        }
    return prune_leaves(g, adj, forest);
}

}  // namespace netplan::steiner
