// rooted_forest.h -- a forest hung from chosen roots, its subtree sums, and the lowest common
// ancestors of many pairs at once.
#pragma once

#include <span>
#include <vector>

namespace netplan::failures {

struct RootedForest {
    std::vector<int> parent;  // -1 at a root
    std::vector<int> order;   // every node once, depth first: each subtree is a run, its root first
};

// The forest of the edges (u[i], v[i]) over nodes 0 .. nodes-1, which must hold no cycle. Each tree
// hangs from the first of `roots` in it, or from its lowest node when it holds none. Iterative.
RootedForest hang_forest(int nodes, std::span<const int> u, std::span<const int> v,
                         std::span<const int> roots);

// The lowest common ancestor of each pair (a[i], b[i]), or -1 for a pair in two trees: Tarjan's
// offline method over the forest's order with a disjoint-set forest, O((nodes + pairs) α).
std::vector<int> lowest_common_ancestors(const RootedForest& f, std::span<const int> a,
                                         std::span<const int> b);

// Each node's value plus those of all its descendants, in place.
template <class T>
void add_subtrees(const RootedForest& f, std::vector<T>& value) {
    for (auto i = f.order.size(); i-- > 0;) {
        const int x = f.order[i];
        if (f.parent[x] >= 0) value[f.parent[x]] += value[x];
    }
}

}  // namespace netplan::failures
