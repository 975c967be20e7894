#include "failures/rooted_forest.h"

#include "common/union_find.h"

#include <cstdint>

namespace netplan::failures {

RootedForest hang_forest(int nodes, std::span<const int> u, std::span<const int> v,
                         std::span<const int> roots) {
    std::vector<std::int64_t> start(static_cast<size_t>(nodes) + 1, 0);
    for (size_t i = 0; i < u.size(); ++i) ++start[u[i] + 1], ++start[v[i] + 1];
    for (int x = 0; x < nodes; ++x) start[x + 1] += start[x];
    std::vector<int> adj(static_cast<size_t>(start[nodes]));
    {
        std::vector<std::int64_t> at(start.begin(), start.end() - 1);
        for (size_t i = 0; i < u.size(); ++i) adj[at[u[i]]++] = v[i], adj[at[v[i]]++] = u[i];
    }
    RootedForest f;
    f.parent.assign(nodes, -1);
    f.order.reserve(nodes);
    std::vector<char> seen(nodes, 0);
    std::vector<int> stack;
    const auto hang = [&](int root) {
        if (seen[root]) return;
        seen[root] = 1;
        stack.push_back(root);
        while (!stack.empty()) {  // a tree's preorder: a node's subtree is walked before its siblings
            const int x = stack.back();
            stack.pop_back();
            f.order.push_back(x);
            for (auto i = start[x + 1]; i-- > start[x];) {
                const int y = adj[i];
                if (seen[y]) continue;
                seen[y] = 1;
                f.parent[y] = x;
                stack.push_back(y);
            }
        }
    };
    for (int r : roots) hang(r);
    for (int x = 0; x < nodes; ++x) hang(x);
    return f;
}

std::vector<int> lowest_common_ancestors(const RootedForest& f, std::span<const int> a,
                                         std::span<const int> b) {
    const int nodes = static_cast<int>(f.parent.size());
    const size_t pairs = a.size();
    // The pairs at each node: at[start[x] .. start[x + 1]) holds pair numbers.
    std::vector<std::int64_t> start(static_cast<size_t>(nodes) + 1, 0);
    for (size_t i = 0; i < pairs; ++i) ++start[a[i] + 1], ++start[b[i] + 1];
    for (int x = 0; x < nodes; ++x) start[x + 1] += start[x];
    std::vector<std::int64_t> at(static_cast<size_t>(start[nodes]));
    {
        std::vector<std::int64_t> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < pairs; ++i) at[next[a[i]]++] = static_cast<std::int64_t>(i), at[next[b[i]]++] = static_cast<std::int64_t>(i);
    }
    std::vector<int> tree(nodes);  // each node's root
    for (int x : f.order) tree[x] = f.parent[x] < 0 ? x : tree[f.parent[x]];
    std::vector<int> lca(pairs, -1);
    netstage::UnionFind sets(nodes);
    std::vector<int> ancestor(nodes);  // per set's root: the deepest node on the path it hangs from
    for (int x = 0; x < nodes; ++x) ancestor[x] = x;
    std::vector<char> done(nodes, 0);
    std::vector<int> path;  // the nodes from the current tree's root to the node last entered
    const auto finish = [&](int x) {
        done[x] = 1;
        for (auto i = start[x]; i < start[x + 1]; ++i) {
            const auto p = at[i];
            const int y = a[p] == x ? b[p] : a[p];
            if (done[y] && lca[p] < 0 && tree[y] == tree[x]) lca[p] = ancestor[sets.find(y)];
        }
        if (f.parent[x] >= 0) {
            const int r = sets.unite(f.parent[x], x);
            ancestor[r] = f.parent[x];
        }
    };
    for (int x : f.order) {
        while (!path.empty() && path.back() != f.parent[x]) {
            finish(path.back());
            path.pop_back();
        }
        path.push_back(x);
    }
    while (!path.empty()) {
        finish(path.back());
        path.pop_back();
    }
    return lca;
}

}  // namespace netplan::failures
