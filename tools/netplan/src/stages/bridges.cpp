/*
 * Builds adjacency lists over point positions and walks them depth first to find the links that
 * lie on no cycle. Link numbers stay those of the input, so the result can be indexed by the
 * original link. Links left out of the lists are never walked and stay false.
 */
#include "stages/bridges.h"

#include <algorithm>
#include <unordered_map>

namespace netplan {

PointGraph point_graph(const Points& points, const Links& links) {
    const int n = points.size();
    std::unordered_map<int, int> at;
    at.reserve(n);
    for (int i = 0; i < n; ++i) at.emplace(points.id[i], i);
    PointGraph g;
    g.adj.resize(n);
    g.ends.assign(links.size(), {-1, -1});
    for (int e = 0; e < links.size(); ++e) {
        auto a = at.find(links.a[e]), b = at.find(links.b[e]);
        if (a == at.end() || b == at.end() || a->second == b->second) continue;
        g.ends[e] = {a->second, b->second};
        g.adj[a->second].push_back({b->second, e});
        g.adj[b->second].push_back({a->second, e});
    }
    return g;
}

std::vector<bool> bridges(const PointGraph& g) {
    const auto& adj = g.adj;
    const int n = static_cast<int>(adj.size());
    // tin is the entry time, -1 while unvisited. low becomes the least entry time that the point's
    // subtree reaches over a link outside the walk's tree, or the point's own if that is less.
    std::vector<int> tin(n, -1), low(n, 0);
    std::vector<bool> bridge(g.ends.size(), false);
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
            // f refers into the vector, so it must not be used after the push_back below, which
            // may move the frames.
            Frame& f = stack.back();
            if (f.next < static_cast<int>(adj[f.v].size())) {
                const Adjacent x = adj[f.v][f.next++];
                if (x.link == f.via) continue;  // the link it came by; a parallel one counts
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
            // A finished root was entered by no link, so there is nothing to pass up.
            if (stack.empty()) continue;
            const int parent = stack.back().v;
            low[parent] = std::min(low[parent], low[done.v]);
            // True when nothing below the link reaches the parent or higher. In a chain 0-1-2,
            // low[2] = 2 exceeds tin[1] = 1, so link 1-2 is a bridge; a further link 2-0 lowers
            // low[2] to 0, and it no longer is.
            if (low[done.v] > tin[parent]) bridge[done.via] = true;
        }
    }
    return bridge;
}

}  // namespace netplan
