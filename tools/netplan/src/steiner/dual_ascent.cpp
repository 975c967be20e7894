#include "steiner/dual_ascent.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace netplan::steiner {

DualAscent dual_ascent(const Graph& g, double seconds, int root_at, bool keep_reduced) {
    DualAscent r;
    if (g.terminals.size() < 2) return r;
    const auto t0 = std::chrono::steady_clock::now();
    const std::size_t n = static_cast<std::size_t>(g.n);
    // Arcs into each vertex: arc 2e runs u -> v, arc 2e + 1 runs v -> u.
    std::vector<int> first(n + 1, 0), into(2 * g.edges.size());
    for (const Edge& e : g.edges) {
        ++first[e.u + 1];
        ++first[e.v + 1];
    }
    for (std::size_t x = 0; x < n; ++x) first[x + 1] += first[x];
    {
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (int e = 0; e < static_cast<int>(g.edges.size()); ++e) {
            into[fill[g.edges[e].v]++] = 2 * e;
            into[fill[g.edges[e].u]++] = 2 * e + 1;
        }
    }
    auto tail = [&](int a) { return (a & 1) ? g.edges[a >> 1].v : g.edges[a >> 1].u; };
    std::vector<double> reduced(2 * g.edges.size());
    for (std::size_t e = 0; e < g.edges.size(); ++e) reduced[2 * e] = reduced[2 * e + 1] = g.edges[e].cost;

    const int root = root_at < 0 ? g.terminals[0] : root_at;
    std::vector<char> active(n, 0);
    std::vector<int> size(n, 1);
    using Item = std::pair<int, int>;  // (|W| when last ascended, terminal): smallest cut first
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    for (const int t : g.terminals) {
        if (t == root) continue;
        active[t] = 1;
        queue.push({1, t});
    }
    std::vector<int> mark(n, -1);  // mark[x] == stamp: x is in the W being built
    std::vector<int> w;
    int stamp = 0;
    double bound = 0;
    long long steps = 0;
    while (!queue.empty()) {
        const auto [key, t] = queue.top();
        queue.pop();
        if (!active[t] || key != size[t]) continue;
        if ((++steps & 63) == 0 && seconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() > seconds) {
            r.complete = false;
            break;
        }
        // W: the vertices that reach t along saturated arcs, by a search against the arcs.
        ++stamp;
        w.assign(1, t);
        mark[t] = stamp;
        bool reached = false, merged = false;
        for (std::size_t i = 0; i < w.size() && !reached && !merged; ++i)
            for (int j = first[w[i]]; j < first[w[i] + 1]; ++j) {
                const int a = into[j];
                if (reduced[a] > 0) continue;
                const int z = tail(a);
                if (mark[z] == stamp) continue;
                mark[z] = stamp;
                w.push_back(z);
                if (z == root) reached = true;
                // z reaches t: once the root reaches the active terminal z, it reaches t.
                else if (active[z]) merged = true;
                if (reached || merged) break;
            }
        if (reached || merged) {
            active[t] = 0;
            continue;
        }
        const double none = std::numeric_limits<double>::infinity();
        double delta = none;
        for (int x : w)
            for (int j = first[x]; j < first[x + 1]; ++j)
                if (mark[tail(into[j])] != stamp) delta = std::min(delta, reduced[into[j]]);
        if (delta == none) {  // nothing enters W: the terminals are not joined
            active[t] = 0;
            continue;
        }
        bound += delta;
        for (int x : w)
            for (int j = first[x]; j < first[x + 1]; ++j) {
                const int a = into[j];
                if (mark[tail(a)] == stamp) continue;
                reduced[a] = reduced[a] - delta <= 0 ? 0.0 : reduced[a] - delta;
            }
        size[t] = static_cast<int>(w.size());
        queue.push({size[t], t});
    }
    // Each subtraction rounds to the nearest double: the bound gives up far more than they add.
    r.lower_bound = bound * (1 - 1e-9);
    if (keep_reduced) r.reduced = std::move(reduced);
    return r;
}

std::vector<char> saturated_reach(const Graph& g, const std::vector<double>& reduced, int root) {
    std::vector<std::vector<int>> out(static_cast<std::size_t>(g.n));  // arcs out of each vertex
    for (std::size_t e = 0; e < g.edges.size(); ++e) {
        if (reduced[2 * e] <= 0) out[g.edges[e].u].push_back(g.edges[e].v);
        if (reduced[2 * e + 1] <= 0) out[g.edges[e].v].push_back(g.edges[e].u);
    }
    std::vector<char> in(static_cast<std::size_t>(g.n), 0);
    std::vector<int> todo{root};
    in[root] = 1;
    while (!todo.empty()) {
        const int x = todo.back();
        todo.pop_back();
        for (const int y : out[x])
            if (!in[y]) in[y] = 1, todo.push_back(y);
    }
    return in;
}

}  // namespace netplan::steiner
