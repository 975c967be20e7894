#include "steiner/key_paths.h"

namespace netplan::steiner {

KeyPaths key_paths(const Graph& g, const RootedTree& t, const std::vector<char>& terminal,
                   const std::vector<int>& degree) {
    KeyPaths k;
    k.path_of.assign(static_cast<std::size_t>(g.n), -1);
    k.start.push_back(0);
    for (int v : t.order) {
        const bool key = terminal[v] || degree[v] >= 3;
        if (!key || v == t.root) continue;
        const int p = k.count();
        double cost = 0;
        int x = v;
        while (true) {
            k.path_of[x] = p;
            cost += g.edges[t.parent_edge[x]].cost;
            x = t.parent[x];
            if (terminal[x] || degree[x] >= 3 || x == t.root) break;
            k.inner.push_back(x);
        }
        k.lower.push_back(v);
        k.upper.push_back(x);
        k.cost.push_back(cost);
        k.start.push_back(static_cast<int>(k.inner.size()));
    }
    return k;
}

}  // namespace netplan::steiner
