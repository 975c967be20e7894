#include "steiner/graph.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace netplan::steiner {

void check_graph(const Graph& g) {
    if (g.n < 0 || g.n > kMaxVertices)
        throw std::invalid_argument("steiner graph: " + std::to_string(g.n) +
                                    " vertices; allowed are 0 to " + std::to_string(kMaxVertices));
    if (static_cast<long long>(g.edges.size()) > kMaxEdges)
        throw std::invalid_argument("steiner graph: " + std::to_string(g.edges.size()) +
                                    " edges; at most " + std::to_string(kMaxEdges) + " are allowed");
    for (std::size_t i = 0; i < g.edges.size(); ++i) {
        const Edge& e = g.edges[i];
        const std::string at = "steiner graph: edge " + std::to_string(i) + " (" + std::to_string(e.u) +
                               ", " + std::to_string(e.v) + ")";
        if (e.u < 0 || e.u >= g.n || e.v < 0 || e.v >= g.n)
            throw std::invalid_argument(at + ": an end outside the vertices 0 to " + std::to_string(g.n - 1));
        if (e.u == e.v) throw std::invalid_argument(at + ": joins a vertex to itself");
        if (!std::isfinite(e.cost) || e.cost < 0)
            throw std::invalid_argument(at + ": cost " + std::to_string(e.cost) +
                                        "; a cost is a finite number of at least 0");
    }
    std::vector<int> seen(static_cast<std::size_t>(g.n), -1);
    for (std::size_t i = 0; i < g.terminals.size(); ++i) {
        const int t = g.terminals[i];
        const std::string at = "steiner graph: terminal " + std::to_string(i) + " (vertex " + std::to_string(t) + ")";
        if (t < 0 || t >= g.n)
            throw std::invalid_argument(at + ": outside the vertices 0 to " + std::to_string(g.n - 1));
        if (seen[t] >= 0)
            throw std::invalid_argument(at + ": listed already as terminal " + std::to_string(seen[t]));
        seen[t] = static_cast<int>(i);
    }
}

Adjacency adjacency(const Graph& g) {
    Adjacency a;
    a.start.assign(static_cast<std::size_t>(g.n) + 1, 0);
    for (const Edge& e : g.edges) {
        ++a.start[e.u + 1];
        ++a.start[e.v + 1];
    }
    for (int x = 0; x < g.n; ++x) a.start[x + 1] += a.start[x];
    a.edge.resize(2 * g.edges.size());
    a.to.resize(2 * g.edges.size());
    a.cost.resize(2 * g.edges.size());
    std::vector<int> fill(a.start.begin(), a.start.end() - 1);
    for (int i = 0; i < static_cast<int>(g.edges.size()); ++i) {
        const Edge& e = g.edges[i];
        a.edge[fill[e.u]] = i, a.to[fill[e.u]] = e.v, a.cost[fill[e.u]++] = e.cost;
        a.edge[fill[e.v]] = i, a.to[fill[e.v]] = e.u, a.cost[fill[e.v]++] = e.cost;
    }
    return a;
}

std::vector<char> terminal_mask(const Graph& g) {
    std::vector<char> m(static_cast<std::size_t>(g.n), 0);
    for (int t : g.terminals) m[t] = 1;
    return m;
}

}  // namespace netplan::steiner
