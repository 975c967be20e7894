#include "steiner/voronoi.h"

#include "steiner/indexed_heap.h"

#include <algorithm>

namespace netplan::steiner {

Voronoi voronoi(const Graph& g, const Adjacency& adj, const std::vector<int>& bases) {
    Voronoi r;
    r.dist.assign(static_cast<std::size_t>(g.n), kUnreached);
    r.base.assign(static_cast<std::size_t>(g.n), -1);
    r.pred.assign(static_cast<std::size_t>(g.n), -1);
    IndexedHeap heap(g.n);
    std::vector<char> done(static_cast<std::size_t>(g.n), 0);
    auto settle = [&](int x) {
        done[x] = 1;
        const double d = r.dist[x];
        for (int i = adj.start[x]; i < adj.start[x + 1]; ++i) {
            const int y = adj.to[i];
            const double dy = d + adj.cost[i];
            if (done[y] || dy >= r.dist[y]) continue;
            r.dist[y] = dy;
            r.base[y] = r.base[x];
            r.pred[y] = adj.edge[i];
            heap.push_or_lower(y, dy);
        }
    };
    // The bases first, in id order (all at distance 0), then the heap.
    std::vector<int> sorted(bases);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int b : sorted) r.dist[b] = 0, r.base[b] = b;
    for (int b : sorted) settle(b);
    while (!heap.empty()) {
        const int x = heap.pop();
        if (!done[x]) settle(x);
    }
    return r;
}

}  // namespace netplan::steiner
