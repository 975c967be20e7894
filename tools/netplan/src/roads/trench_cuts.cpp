#include "roads/trench_cuts.h"

#include "common/union_find.h"

#include <algorithm>
#include <stdexcept>

namespace netplan {

double TrenchCuts::secure_share() const {
    if (secure.empty()) return 0;
    return double(std::count(secure.begin(), secure.end(), true)) / double(secure.size());
}

TrenchCuts trench_cuts(const RoadGraph& g, const std::vector<uint32_t>& pieces, const std::vector<uint32_t>& site_vertex) {
    const uint32_t nv = uint32_t(g.vertices());
    std::vector<uint32_t> dug(pieces);
    std::sort(dug.begin(), dug.end());
    dug.erase(std::unique(dug.begin(), dug.end()), dug.end());
    if (!dug.empty() && dug.back() >= g.pieces()) throw std::out_of_range("no piece " + std::to_string(dug.back()));
    // The trench graph's arcs, by vertex.
    std::vector<uint32_t> start(size_t(nv) + 1, 0), head, edge;
    for (uint32_t e : dug) ++start[g.from[e] + 1], ++start[g.to[e] + 1];
    for (uint32_t v = 0; v < nv; ++v) start[v + 1] += start[v];
    head.resize(start[nv]), edge.resize(start[nv]);
    std::vector<uint32_t> at(start.begin(), start.end() - 1);
    for (uint32_t e : dug) {
        head[at[g.from[e]]] = g.to[e], edge[at[g.from[e]]++] = e;
        head[at[g.to[e]]] = g.from[e], edge[at[g.to[e]]++] = e;
    }
    // Bridges by depth-first order and low points (Tarjan), on an explicit stack. A piece is no
    // bridge when another piece joins the same two vertices: only the arc back along the very
    // piece a vertex was reached by is skipped.
    constexpr uint32_t kUnseen = UINT32_MAX;
    std::vector<uint32_t> order(nv, kUnseen), low(nv), via(nv, UINT32_MAX), next(nv);
    std::vector<uint32_t> stack;
    std::vector<bool> bridge(g.pieces(), false);
    uint32_t count = 0;
    for (uint32_t root = 0; root < nv; ++root) {
        if (order[root] != kUnseen || start[root] == start[root + 1]) continue;
        order[root] = low[root] = count++, next[root] = start[root];
        stack.push_back(root);
        while (!stack.empty()) {
            const uint32_t x = stack.back();
            if (next[x] < start[x + 1]) {
                const uint32_t a = next[x]++, y = head[a];
                if (edge[a] == via[x]) continue;
                if (order[y] == kUnseen) {
                    order[y] = low[y] = count++, next[y] = start[y], via[y] = edge[a];
                    stack.push_back(y);
                } else {
                    low[x] = std::min(low[x], order[y]);
                }
                continue;
            }
            stack.pop_back();
            if (stack.empty()) break;
            const uint32_t parent = stack.back();
            low[parent] = std::min(low[parent], low[x]);
            if (low[x] > order[parent]) bridge[via[x]] = true;
        }
    }
    TrenchCuts out;
    for (uint32_t e : dug)
        if (bridge[e]) out.bridges.push_back(e);
    // The 2-edge-connected components: the trench graph without its bridges, in parts.
    netstage::UnionFind loops{int(nv)}, parts{int(nv)};
    for (uint32_t e : dug) {
        parts.unite(int(g.from[e]), int(g.to[e]));
        if (!bridge[e]) loops.unite(int(g.from[e]), int(g.to[e]));
    }
    // Each part's main loop: the component of two or more vertices with the most sites, then the
    // smallest vertex.
    std::vector<uint32_t> sites_in(nv, 0), smallest(nv, UINT32_MAX);
    for (uint32_t v : site_vertex) ++sites_in[loops.find(int(v))];
    for (uint32_t v = 0; v < nv; ++v) smallest[loops.find(int(v))] = std::min(smallest[loops.find(int(v))], v);
    std::vector<uint32_t> main_loop(nv, UINT32_MAX);  // by the part's root: the root of its main loop
    for (uint32_t v = 0; v < nv; ++v) {
        const uint32_t c = uint32_t(loops.find(int(v)));
        if (c != v || loops.size_of_root(int(c)) < 2) continue;
        uint32_t& m = main_loop[parts.find(int(v))];
        if (m == UINT32_MAX || sites_in[c] > sites_in[m] || (sites_in[c] == sites_in[m] && smallest[c] < smallest[m])) m = c;
    }
    out.secure.resize(site_vertex.size());
    for (size_t i = 0; i < site_vertex.size(); ++i) {
        const uint32_t m = main_loop[parts.find(int(site_vertex[i]))];
        out.secure[i] = m != UINT32_MAX && uint32_t(loops.find(int(site_vertex[i]))) == m;
    }
    return out;
}

}  // namespace netplan
