#include "stages/analysis.h"

#include <algorithm>
#include <unordered_map>

namespace netplan {
std::unordered_map<int, int> index_of(const Points& p) {
    std::unordered_map<int, int> at;
    at.reserve(p.size());
    for (int i = 0; i < p.size(); ++i) at.emplace(p.id[i], i);
    return at;
}

namespace {

struct Adjacent {
    int to, link;
};

}  // namespace

std::vector<bool> on_a_loop(const Points& points, const Links& links) {
    const int n = points.size();
    const auto at = index_of(points);
    std::vector<std::vector<Adjacent>> adj(n);
    for (int e = 0; e < links.size(); ++e) {
        auto a = at.find(links.a[e]), b = at.find(links.b[e]);
        if (a == at.end() || b == at.end() || a->second == b->second) continue;
        adj[a->second].push_back({b->second, e});
        adj[b->second].push_back({a->second, e});
    }
    // Bridges by entry times and low links; a point is on a cycle when one of its links is not a
    // bridge.
    std::vector<int> tin(n, -1), low(n, 0);
    std::vector<bool> bridge(links.size(), false);
    struct Frame {
        int v, via, next;
    };
    std::vector<Frame> stack;
    int timer = 0;
    for (int root = 0; root < n; ++root) {
        if (tin[root] >= 0) continue;
        tin[root] = low[root] = timer++;
        stack.push_back({root, -1, 0});
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < static_cast<int>(adj[f.v].size())) {
                const Adjacent x = adj[f.v][f.next++];
                if (x.link == f.via) continue;
                if (tin[x.to] >= 0) {
                    low[f.v] = std::min(low[f.v], tin[x.to]);
                } else {
                    tin[x.to] = low[x.to] = timer++;
                    stack.push_back({x.to, x.link, 0});
                }
                continue;
            }
            const Frame done = f;
            stack.pop_back();
            if (stack.empty()) continue;
            const int parent = stack.back().v;
            low[parent] = std::min(low[parent], low[done.v]);
            if (low[done.v] > tin[parent]) bridge[done.via] = true;
        }
    }
    std::vector<bool> on(n, false);
    for (int v = 0; v < n; ++v)
        on[v] = std::any_of(adj[v].begin(), adj[v].end(),
                            [&](const Adjacent& x) { return !bridge[x.link]; });
    return on;
}

Coverage coverage(const Points& p, const std::vector<bool>& on_loop, int large_size) {
    Coverage c;
    for (int i = 0; i < p.size(); ++i) {
        const bool on = on_loop[i], hub = p.sup[i] == 1, large = p.taille[i] >= large_size;
        c.points += 1;
        c.points_on_loop += on;
        c.hubs += hub;
        c.hubs_on_loop += hub && on;
        c.large += large;
        c.large_on_loop += large && on;
        c.taille += p.taille[i];
        c.taille_on_loop += on ? p.taille[i] : 0;
    }
    return c;
}

}  // namespace netplan
