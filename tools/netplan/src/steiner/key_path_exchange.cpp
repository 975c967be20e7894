#include "steiner/key_path_exchange.h"

#include "steiner/key_paths.h"
#include "steiner/rooted_tree.h"
#include "steiner/tree.h"
#include "steiner/voronoi.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>
#include <utility>

namespace netplan::steiner {

namespace {

// Members of each base's Voronoi region: member[first[b]] .. member[first[b + 1] - 1].
struct Regions {
    std::vector<int> first, member;
};

Regions regions(int n, const Voronoi& vor) {
    Regions r;
    r.first.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int x = 0; x < n; ++x)
        if (vor.base[x] >= 0) ++r.first[vor.base[x] + 1];
    for (int x = 0; x < n; ++x) r.first[x + 1] += r.first[x];
    r.member.resize(static_cast<std::size_t>(r.first[n]));
    std::vector<int> fill(r.first.begin(), r.first.end() - 1);
    for (int x = 0; x < n; ++x)
        if (vor.base[x] >= 0) r.member[fill[vor.base[x]]++] = x;
    return r;
}

constexpr signed char kSideA = 0, kSideB = 1;  // B: the subtree below the dropped path

}  // namespace

std::vector<int> key_path_exchange(const Graph& g, const Adjacency& adj, const std::vector<int>& tree,
                                   int& exchanges) {
    exchanges = 0;
    if (g.terminals.size() < 2 || tree.empty()) return tree;
    const std::size_t n = static_cast<std::size_t>(g.n);
    std::vector<char> in_edge(g.edges.size(), 0);
    std::vector<int> degree(n, 0);
    for (int e : tree) {
        in_edge[e] = 1;
        ++degree[g.edges[e].u];
        ++degree[g.edges[e].v];
    }
    const std::vector<char> terminal = terminal_mask(g);
    const RootedTree rt = root_tree(g, adj, in_edge, g.terminals[0]);
    const KeyPaths kp = key_paths(g, rt, terminal, degree);
    const Voronoi vor = voronoi(g, adj, rt.order);
    const Regions reg = regions(g.n, vor);

    // inner_of[x]: the key path whose inner vertex x is, -1 else.
    std::vector<int> inner_of(n, -1);
    for (int p = 0; p < kp.count(); ++p)
        for (int i = kp.start[p]; i < kp.start[p + 1]; ++i) inner_of[kp.inner[i]] = p;

    std::vector<char> blocked(n, 0), dirty_base(n, 0), dirty_path(static_cast<std::size_t>(kp.count()), 0);
    std::vector<double> dist(n, kUnreached);
    std::vector<signed char> side(n, -1);
    std::vector<int> via(n, -1);
    std::vector<char> settled(n, 0);
    std::vector<int> touched;

    std::vector<int> by_cost(static_cast<std::size_t>(kp.count()));
    std::iota(by_cost.begin(), by_cost.end(), 0);
    std::stable_sort(by_cost.begin(), by_cost.end(), [&](int a, int b) { return kp.cost[a] > kp.cost[b]; });

    using Item = std::pair<double, int>;
    for (int p : by_cost) {
        if (dirty_path[p] || kp.start[p] == kp.start[p + 1]) continue;
        const int low = kp.lower[p];
        auto in_f = [&](int x) { return vor.base[x] >= 0 && inner_of[vor.base[x]] == p; };
        // The side of a vertex outside F that may end a path: -1 when it may not.
        auto outside_side = [&](int y) -> signed char {
            const int b = vor.base[y];
            if (b < 0 || blocked[y] || dirty_base[b]) return -1;
            return rt.is_ancestor(low, b) ? kSideB : kSideA;
        };
        bool clean = true;
        for (int i = kp.start[p]; i < kp.start[p + 1] && clean; ++i) {
            const int b = kp.inner[i];
            for (int j = reg.first[b]; j < reg.first[b + 1]; ++j) clean = clean && !blocked[reg.member[j]];
        }
        if (!clean) continue;

        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
        for (int i = kp.start[p]; i < kp.start[p + 1]; ++i) {
            const int b = kp.inner[i];
            for (int j = reg.first[b]; j < reg.first[b + 1]; ++j) {
                const int x = reg.member[j];
                touched.push_back(x);
                for (int a = adj.start[x]; a < adj.start[x + 1]; ++a) {
                    const int e = adj.edge[a];
                    const int y = adj.other(g, e, x);
                    if (in_f(y)) continue;
                    const signed char s = outside_side(y);
                    const double d = vor.dist[y] + g.edges[e].cost;
                    if (s < 0 || d >= dist[x]) continue;
                    dist[x] = d;
                    side[x] = s;
                    via[x] = e;
                    heap.push({d, x});
                }
            }
        }
        const double limit = kp.cost[p] - 1e-9 * (1 + kp.cost[p]);
        double best = limit;
        int meet_edge = -1, meet_x = -1;
        while (!heap.empty()) {
            const auto [d, x] = heap.top();
            heap.pop();
            if (settled[x]) continue;
            if (d >= best) break;
            settled[x] = 1;
            for (int a = adj.start[x]; a < adj.start[x + 1]; ++a) {
                const int e = adj.edge[a];
                const int y = adj.other(g, e, x);
                const double c = g.edges[e].cost;
                if (in_f(y)) {
                    if (settled[y]) {
                        if (side[y] != side[x] && d + c + dist[y] < best)
                            best = d + c + dist[y], meet_edge = e, meet_x = x;
                    } else if (d + c < dist[y]) {
                        dist[y] = d + c;
                        side[y] = side[x];
                        via[y] = e;
                        heap.push({d + c, y});
                    }
                } else {
                    const signed char s = outside_side(y);
                    if (s >= 0 && s != side[x] && d + c + vor.dist[y] < best)
                        best = d + c + vor.dist[y], meet_edge = e, meet_x = x;
                }
            }
        }
        if (meet_edge >= 0) {
            // Drop the key path, then add the new path: from each end of the meeting edge back
            // through F by via, then along the Voronoi tree to a base on that side.
            for (int x = low; x != kp.upper[p]; x = rt.parent[x]) in_edge[rt.parent_edge[x]] = 0;
            in_edge[meet_edge] = 1;
            int ends[2] = {-1, -1};
            int k = 0;
            for (int x : {meet_x, adj.other(g, meet_edge, meet_x)}) {
                while (in_f(x)) {
                    blocked[x] = 1;
                    in_edge[via[x]] = 1;
                    x = adj.other(g, via[x], x);
                }
                while (vor.pred[x] >= 0) {
                    blocked[x] = 1;
                    in_edge[vor.pred[x]] = 1;
                    x = adj.other(g, vor.pred[x], x);
                }
                ends[k++] = x;
            }
            for (int x : touched) blocked[x] = 1;
            dirty_base[ends[0]] = dirty_base[ends[1]] = 1;
            dirty_path[p] = 1;
            // Every key path on the tree path between the two ends may now have other sides.
            for (int a = 0; a < 2; ++a) {
                const int other = ends[1 - a];
                for (int x = ends[a]; !rt.is_ancestor(x, other);) {
                    const int q = kp.path_of[x];
                    dirty_path[q] = 1;
                    x = kp.upper[q];
                }
            }
            ++exchanges;
        }
        for (int x : touched) {
            dist[x] = kUnreached;
            side[x] = -1;
            via[x] = -1;
            settled[x] = 0;
        }
        touched.clear();
    }
    if (exchanges == 0) return tree;
    std::vector<int> out;
    for (int e = 0; e < static_cast<int>(in_edge.size()); ++e)
        if (in_edge[e]) out.push_back(e);
    return prune_leaves(g, adj, out);
}

}  // namespace netplan::steiner
