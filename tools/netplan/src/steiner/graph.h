// graph.h -- the undirected graph a Steiner tree is sought in: vertices 0 .. n-1, edges with a
// cost of at least 0, the terminals every tree must join.
#pragma once

#include <vector>

namespace netplan::steiner {

struct Edge {
    int u = 0, v = 0;
    double cost = 0;
};

struct Graph {
    int n = 0;
    std::vector<Edge> edges;   // an edge's id is its position
    std::vector<int> terminals;
};

// Largest vertex and edge counts accepted (ids and arc ids stay within int).
constexpr long long kMaxVertices = 1LL << 29, kMaxEdges = 1LL << 29;

// Throws std::invalid_argument naming the first bad edge or terminal: a count above the limits, an
// end outside 0 .. n-1, a loop, a cost that is negative or not finite, a terminal outside
// 0 .. n-1 or listed twice. A graph without terminals is accepted (its tree is empty).
void check_graph(const Graph& g);

// The edges at each vertex, in increasing edge id: ids edge[start[x]] .. edge[start[x + 1] - 1],
// their other ends to[...] and costs cost[...] beside them.
struct Adjacency {
    std::vector<int> start, edge, to;
    std::vector<double> cost;
    int other(const Graph& g, int e, int x) const { return g.edges[e].u == x ? g.edges[e].v : g.edges[e].u; }
};
Adjacency adjacency(const Graph& g);

// 1 at the terminals of g, 0 elsewhere.
std::vector<char> terminal_mask(const Graph& g);

}  // namespace netplan::steiner
