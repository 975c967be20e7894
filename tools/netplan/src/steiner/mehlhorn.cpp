#include "steiner/mehlhorn.h"

#include "steiner/voronoi.h"

#include "common/union_find.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>

namespace netplan::steiner {

std::vector<int> mehlhorn_tree(const Graph& g, const Adjacency& adj, const std::vector<int>& bases) {
    if (bases.size() < 2) return {};
    const Voronoi vor = voronoi(g, adj, bases);
    std::vector<std::pair<double, int>> boundary;  // (length of the path through it, edge id)
    for (int e = 0; e < static_cast<int>(g.edges.size()); ++e) {
        const Edge& ed = g.edges[e];
        if (vor.base[ed.u] < 0 || vor.base[ed.v] < 0 || vor.base[ed.u] == vor.base[ed.v]) continue;
        boundary.push_back({vor.dist[ed.u] + ed.cost + vor.dist[ed.v], e});
    }
    std::sort(boundary.begin(), boundary.end());
    netstage::UnionFind uf(g.n);
    std::vector<char> in(g.edges.size(), 0), walked(static_cast<std::size_t>(g.n), 0);
    std::size_t joined = 1;
    for (const auto& [len, e] : boundary) {
        const Edge& ed = g.edges[e];
        if (uf.same(vor.base[ed.u], vor.base[ed.v])) continue;
        uf.unite(vor.base[ed.u], vor.base[ed.v]);
        ++joined;
        in[e] = 1;
        for (int x : {ed.u, ed.v})  // each region's pred edges are walked once
            while (!walked[x] && vor.pred[x] >= 0) {
                walked[x] = 1;
                in[vor.pred[x]] = 1;
                x = adj.other(g, vor.pred[x], x);
            }
    }
    std::vector<int> unique_bases(bases);
    std::sort(unique_bases.begin(), unique_bases.end());
    unique_bases.erase(std::unique(unique_bases.begin(), unique_bases.end()), unique_bases.end());
    if (joined < unique_bases.size())
        for (int b : unique_bases)
            if (!uf.same(b, unique_bases[0]))
                throw std::invalid_argument("steiner graph: no path joins vertices " +
                                            std::to_string(unique_bases[0]) + " and " + std::to_string(b));
    std::vector<int> edges;
    for (int e = 0; e < static_cast<int>(in.size()); ++e)
        if (in[e]) edges.push_back(e);
    return edges;
}

}  // namespace netplan::steiner
