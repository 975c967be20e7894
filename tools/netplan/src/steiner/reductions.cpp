#include "steiner/reductions.h"

#include <algorithm>
#include <tuple>

namespace netplan::steiner {

namespace {

// The working graph: edges are appended as degree-two vertices are bridged; dead edges stay in
// place with alive 0; each vertex lists its edges, dead ones dropped when the list is read.
struct Work {
    std::vector<Edge> edges;
    std::vector<char> alive;
    std::vector<std::vector<int>> at;
    std::vector<int> degree;
    std::vector<char> terminal;
    int terminals = 0;
    double fixed = 0;

    int other(int e, int x) const { return edges[e].u == x ? edges[e].v : edges[e].u; }
    void kill(int e) {
        alive[e] = 0;
        --degree[edges[e].u];
        --degree[edges[e].v];
    }
    int add(int a, int b, double c) {
        edges.push_back({a, b, c});
        alive.push_back(1);
        at[a].push_back(static_cast<int>(edges.size()) - 1);
        at[b].push_back(static_cast<int>(edges.size()) - 1);
        ++degree[a];
        ++degree[b];
        return static_cast<int>(edges.size()) - 1;
    }
    // The live edges at x (the list is compacted on the way).
    const std::vector<int>& live(int x) {
        auto& l = at[x];
        l.erase(std::remove_if(l.begin(), l.end(), [&](int e) { return !alive[e]; }), l.end());
        return l;
    }
};

// Degree tests from a work list until none applies; no recursion.
void degree_tests(Work& w, std::vector<int> todo) {
    while (!todo.empty() && w.terminals > 1) {
        const int x = todo.back();
        todo.pop_back();
        if (w.degree[x] == 1) {
            const int e = w.live(x)[0];
            const int y = w.other(e, x);
            if (w.terminal[x]) {
                w.fixed += w.edges[e].cost;
                w.terminal[x] = 0;
                if (w.terminal[y]) --w.terminals;
                w.terminal[y] = 1;
            }
            w.kill(e);
            todo.push_back(y);
        } else if (w.degree[x] == 2 && !w.terminal[x]) {
            const std::vector<int> two = w.live(x);
            const int a = w.other(two[0], x), b = w.other(two[1], x);
            const double c = w.edges[two[0]].cost + w.edges[two[1]].cost;
            w.kill(two[0]);
            w.kill(two[1]);
            if (a != b) w.add(a, b, c);
            todo.push_back(a);
            todo.push_back(b);
        }
    }
}

// Of parallel edges only the cheapest stays; returns whether any went.
bool parallel_test(Work& w) {
    std::vector<std::tuple<int, int, double, int>> keyed;
    for (int e = 0; e < static_cast<int>(w.edges.size()); ++e)
        if (w.alive[e]) {
            const auto [u, v, c] = w.edges[e];
            keyed.emplace_back(std::min(u, v), std::max(u, v), c, e);
        }
    std::sort(keyed.begin(), keyed.end());
    bool any = false;
    for (std::size_t i = 1; i < keyed.size(); ++i)
        if (std::get<0>(keyed[i]) == std::get<0>(keyed[i - 1]) && std::get<1>(keyed[i]) == std::get<1>(keyed[i - 1])) {
            w.kill(std::get<3>(keyed[i]));
            any = true;
        }
    return any;
}

}  // namespace

Reduced reduce(const Graph& g) {
    Work w;
    w.edges = g.edges;
    w.alive.assign(g.edges.size(), 1);
    w.at.resize(static_cast<std::size_t>(g.n));
    w.degree.assign(static_cast<std::size_t>(g.n), 0);
    w.terminal = terminal_mask(g);
    w.terminals = static_cast<int>(g.terminals.size());
    for (int e = 0; e < static_cast<int>(g.edges.size()); ++e) {
        w.at[g.edges[e].u].push_back(e);
        w.at[g.edges[e].v].push_back(e);
        ++w.degree[g.edges[e].u];
        ++w.degree[g.edges[e].v];
    }
    std::vector<int> all(static_cast<std::size_t>(g.n));
    for (int x = 0; x < g.n; ++x) all[x] = x;
    degree_tests(w, all);
    // Each round of the parallel test removes an edge, so the rounds end; a few suffice.
    for (int round = 0; round < 8 && w.terminals > 1 && parallel_test(w); ++round) degree_tests(w, all);

    Reduced r;
    r.fixed_cost = w.fixed;
    std::vector<int> id(static_cast<std::size_t>(g.n), -1);
    for (int x = 0; x < g.n; ++x)
        if ((w.degree[x] > 0 && w.terminals > 1) || w.terminal[x]) id[x] = r.graph.n++;
    for (int x = 0; x < g.n; ++x)
        if (w.terminal[x] && id[x] >= 0) r.graph.terminals.push_back(id[x]);
    if (w.terminals > 1)
        for (int e = 0; e < static_cast<int>(w.edges.size()); ++e)
            if (w.alive[e]) r.graph.edges.push_back({id[w.edges[e].u], id[w.edges[e].v], w.edges[e].cost});
    return r;
}

}  // namespace netplan::steiner
