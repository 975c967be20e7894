#include "failures/blocks.h"

#include <algorithm>

namespace netplan::failures {

Blocks find_blocks(const NetworkView& net) {
    const int n = net.points(), m = net.links();
    // Links at each point, self-links left out: adj[start[v] .. start[v + 1]).
    std::vector<std::int64_t> start(static_cast<size_t>(n) + 1, 0);
    for (int e = 0; e < m; ++e)
        if (net.link_a[e] != net.link_b[e]) ++start[net.link_a[e] + 1], ++start[net.link_b[e] + 1];
    for (int v = 0; v < n; ++v) start[v + 1] += start[v];
    std::vector<int> adj(static_cast<size_t>(start[n]));
    {
        std::vector<std::int64_t> at(start.begin(), start.end() - 1);
        for (int e = 0; e < m; ++e)
            if (net.link_a[e] != net.link_b[e]) adj[at[net.link_a[e]]++] = e, adj[at[net.link_b[e]]++] = e;
    }
    const auto other = [&](int e, int v) { return net.link_a[e] == v ? net.link_b[e] : net.link_a[e]; };

    Blocks b;
    b.part.assign(n, -1);
    b.cut.assign(n, 0);
    b.of_link.assign(m, -1);
    b.block_of_point.assign(n, -1);
    b.point_start.push_back(0);
    std::vector<int> tin(n, -1), low(n, 0), stamp(n, -1);
    std::vector<int> link_stack;
    struct Frame {
        int v, via;
        std::int64_t next;
    };
    std::vector<Frame> stack;
    int timer = 0;
    // The links above `via` on the link stack, `via` included, make one block.
    const auto close_block = [&](int via) {
        const int id = b.count++;
        int links = 0;
        for (;;) {
            const int e = link_stack.back();
            link_stack.pop_back();
            b.of_link[e] = id;
            ++links;
            for (int end : {net.link_a[e], net.link_b[e]})
                if (stamp[end] != id) stamp[end] = id, b.points.push_back(end);
            if (e == via) break;
        }
        b.links_in.push_back(links);
        b.point_start.push_back(static_cast<std::int64_t>(b.points.size()));
    };
    for (int root = 0; root < n; ++root) {
        if (tin[root] >= 0) continue;
        const int part = b.parts++;
        int root_children = 0;
        tin[root] = low[root] = timer++;
        b.part[root] = part;
        stack.push_back({root, -1, start[root]});
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < start[f.v + 1]) {
                const int e = adj[f.next++];
                if (e == f.via) continue;  // the link it came by; a parallel one is a back link
                const int w = other(e, f.v);
                if (tin[w] < 0) {
                    link_stack.push_back(e);
                    tin[w] = low[w] = timer++;
                    b.part[w] = part;
                    stack.push_back({w, e, start[w]});
                } else if (tin[w] < tin[f.v]) {
                    link_stack.push_back(e);
                    low[f.v] = std::min(low[f.v], tin[w]);
                }
                continue;
            }
            const Frame done = f;
            stack.pop_back();
            if (stack.empty()) break;
            const int parent = stack.back().v;
            low[parent] = std::min(low[parent], low[done.v]);
            if (low[done.v] >= tin[parent]) {
                close_block(done.via);
                if (parent != root) b.cut[parent] = 1;
                else ++root_children;
            }
        }
        if (root_children >= 2) b.cut[root] = 1;
    }
    for (int v = 0; v < n; ++v) {
        if (b.cut[v] || start[v] == start[v + 1]) continue;
        b.block_of_point[v] = b.of_link[adj[start[v]]];
    }
    return b;
}

}  // namespace netplan::failures
