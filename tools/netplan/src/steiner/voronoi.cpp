#include "steiner/voronoi.h"

#include <functional>
#include <queue>
#include <utility>

namespace netplan::steiner {

Voronoi voronoi(const Graph& g, const Adjacency& adj, const std::vector<int>& bases) {
    Voronoi r;
    r.dist.assign(static_cast<std::size_t>(g.n), kUnreached);
    r.base.assign(static_cast<std::size_t>(g.n), -1);
    r.pred.assign(static_cast<std::size_t>(g.n), -1);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    for (int b : bases) {
        if (r.base[b] >= 0) continue;
        r.dist[b] = 0;
        r.base[b] = b;
        heap.push({0.0, b});
    }
    std::vector<char> done(static_cast<std::size_t>(g.n), 0);
    while (!heap.empty()) {
        const auto [d, x] = heap.top();
        heap.pop();
        if (done[x]) continue;
        done[x] = 1;
        for (int i = adj.start[x]; i < adj.start[x + 1]; ++i) {
            const int e = adj.edge[i];
            const int y = adj.other(g, e, x);
            const double dy = d + g.edges[e].cost;
            if (done[y] || dy >= r.dist[y]) continue;
            r.dist[y] = dy;
            r.base[y] = r.base[x];
            r.pred[y] = e;
            heap.push({dy, y});
        }
    }
    return r;
}

}  // namespace netplan::steiner
