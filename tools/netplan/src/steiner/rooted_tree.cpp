#include "steiner/rooted_tree.h"

#include <utility>

namespace netplan::steiner {

RootedTree root_tree(const Graph& g, const Adjacency& adj, const std::vector<char>& in_edge, int root) {
    RootedTree t;
    const std::size_t n = static_cast<std::size_t>(g.n);
    t.root = root;
    t.parent.assign(n, -1);
    t.parent_edge.assign(n, -1);
    t.depth.assign(n, -1);
    t.tin.assign(n, -1);
    t.tout.assign(n, -1);
    if (root < 0) return t;
    // Each stack entry is a vertex and the position of the next edge to look at in its list.
    std::vector<std::pair<int, int>> stack{{root, adj.start[root]}};
    t.depth[root] = 0;
    t.tin[root] = 0;
    t.order.push_back(root);
    while (!stack.empty()) {
        auto& [x, i] = stack.back();
        if (i == adj.start[x + 1]) {
            t.tout[x] = static_cast<int>(t.order.size()) - 1;
            stack.pop_back();
            continue;
        }
        const int e = adj.edge[i++];
        if (!in_edge[e] || e == t.parent_edge[x]) continue;
        const int y = adj.other(g, e, x);
        t.parent[y] = x;
        t.parent_edge[y] = e;
        t.depth[y] = t.depth[x] + 1;
        t.tin[y] = static_cast<int>(t.order.size());
        t.order.push_back(y);
        stack.push_back({y, adj.start[y]});
    }
    return t;
}

}  // namespace netplan::steiner
