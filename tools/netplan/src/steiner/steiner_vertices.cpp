#include "steiner/steiner_vertices.h"

#include "steiner/rooted_tree.h"
#include "steiner/tree.h"
#include "steiner/tree_path.h"

#include <algorithm>
#include <tuple>

namespace netplan::steiner {

namespace {

struct Move {
    double gain = 0;
    int vertex = -1;  // the inserted or eliminated vertex: with gain, the order of the moves
    std::vector<int> add, drop, touched;
};

constexpr int kMaxStar = 6;  // cheapest edges tried from a vertex off the tree

// The tree edge between neighbours x and y of the path.
int path_edge(const RootedTree& t, int x, int y) { return t.parent[x] == y ? t.parent_edge[x] : t.parent_edge[y]; }

// The subtree of t joining the star's tree vertices, and the star, make a small graph; its
// minimum spanning tree replaces that subtree when it costs less (the rest of the tree is
// untouched, so the result is a tree).
void insertions(const Graph& g, const Adjacency& adj, const RootedTree& t, std::vector<Move>& moves) {
    std::vector<std::tuple<double, int, int>> star;  // (cost, edge, tree vertex)
    std::vector<std::pair<double, int>> local;       // (cost, edge) of the small graph
    std::vector<int> vertices, sub_edges;
    for (int v = 0; v < g.n; ++v) {
        if (t.on(v)) continue;
        star.clear();
        for (int i = adj.start[v]; i < adj.start[v + 1]; ++i) {
            const int e = adj.edge[i];
            const int x = adj.other(g, e, v);
            if (t.on(x)) star.emplace_back(g.edges[e].cost, e, x);
        }
        if (star.size() < 2) continue;
        std::sort(star.begin(), star.end());
        if (star.size() > kMaxStar) star.resize(kMaxStar);
        vertices.assign(1, v);
        sub_edges.clear();
        local.clear();
        for (const auto& [c, e, x] : star) {
            const std::vector<int> path = tree_path(t, std::get<2>(star[0]), x, kMaxPathEdges);
            if (path.empty()) continue;
            local.push_back({c, e});
            vertices.insert(vertices.end(), path.begin(), path.end());
            for (std::size_t k = 0; k + 1 < path.size(); ++k) sub_edges.push_back(path_edge(t, path[k], path[k + 1]));
        }
        if (local.size() < 2) continue;
        std::sort(vertices.begin(), vertices.end());
        vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
        std::sort(sub_edges.begin(), sub_edges.end());
        sub_edges.erase(std::unique(sub_edges.begin(), sub_edges.end()), sub_edges.end());
        double before = 0;
        for (int e : sub_edges) {
            before += g.edges[e].cost;
            local.push_back({g.edges[e].cost, e});
        }
        std::sort(local.begin(), local.end());
        std::vector<int> up(vertices.size());
        for (std::size_t i = 0; i < up.size(); ++i) up[i] = static_cast<int>(i);
        auto find = [&](int x) {
            int i = static_cast<int>(std::lower_bound(vertices.begin(), vertices.end(), x) - vertices.begin());
            while (up[i] != i) i = up[i] = up[up[i]];
            return i;
        };
        Move m;
        m.vertex = v;
        double after = 0;
        std::vector<int> kept;
        for (const auto& [c, e] : local) {
            const int a = find(g.edges[e].u), b = find(g.edges[e].v);
            if (a == b) continue;
            up[a] = b;
            after += c;
            kept.push_back(e);
        }
        m.gain = before - after;
        if (m.gain <= 1e-9 * (1 + before)) continue;
        std::sort(kept.begin(), kept.end());
        for (int e : sub_edges)
            if (!std::binary_search(kept.begin(), kept.end(), e)) m.drop.push_back(e);
        for (const auto& [c, e, x] : star)
            if (std::binary_search(kept.begin(), kept.end(), e)) m.add.push_back(e);
        m.touched = vertices;
        moves.push_back(std::move(m));
    }
}

void eliminations(const Graph& g, const Adjacency& adj, const RootedTree& t, const std::vector<char>& in_edge,
                  const std::vector<char>& terminal, const std::vector<int>& degree, std::vector<Move>& moves) {
    // (x, cost, edge): an edge off the tree between tree vertices whose tree path runs through
    // the non-terminal x of degree three or more.
    std::vector<std::tuple<int, double, int>> through;
    for (int e = 0; e < static_cast<int>(g.edges.size()); ++e) {
        const Edge& ed = g.edges[e];
        if (in_edge[e] || !t.on(ed.u) || !t.on(ed.v)) continue;
        const std::vector<int> path = tree_path(t, ed.u, ed.v, kMaxPathEdges / 2);
        for (std::size_t k = 1; k + 1 < path.size(); ++k)
            if (!terminal[path[k]] && degree[path[k]] >= 3) through.emplace_back(path[k], ed.cost, e);
    }
    std::sort(through.begin(), through.end());
    std::vector<int> branch, parent;
    for (std::size_t i = 0; i < through.size();) {
        const int x = std::get<0>(through[i]);
        std::size_t end = i;
        while (end < through.size() && std::get<0>(through[end]) == x) ++end;
        // Branches of x: its tree neighbours; each link joins the two on its path beside x.
        Move m;
        m.vertex = x;
        branch.clear();
        for (int a = adj.start[x]; a < adj.start[x + 1]; ++a)
            if (in_edge[adj.edge[a]]) {
                branch.push_back(adj.other(g, adj.edge[a], x));
                m.drop.push_back(adj.edge[a]);
                m.gain += g.edges[adj.edge[a]].cost;
            }
        parent.resize(branch.size());
        for (std::size_t b = 0; b < branch.size(); ++b) parent[b] = static_cast<int>(b);
        auto find = [&](int b) {
            while (parent[b] != b) b = parent[b] = parent[parent[b]];
            return b;
        };
        auto branch_of = [&](int y) {
            return static_cast<int>(std::find(branch.begin(), branch.end(), y) - branch.begin());
        };
        std::size_t joined = 1;
        m.touched = {x};
        for (std::size_t k = i; k < end && joined < branch.size(); ++k) {
            const int e = std::get<2>(through[k]);
            const std::vector<int> path = tree_path(t, g.edges[e].u, g.edges[e].v, kMaxPathEdges / 2);
            const auto at = std::find(path.begin(), path.end(), x) - path.begin();
            const int a = find(branch_of(path[at - 1])), b = find(branch_of(path[at + 1]));
            if (a == b) continue;
            parent[a] = b;
            ++joined;
            m.add.push_back(e);
            m.gain -= g.edges[e].cost;
            m.touched.insert(m.touched.end(), path.begin(), path.end());
        }
        if (joined == branch.size() && m.gain > 1e-9 * (1 + m.gain)) moves.push_back(std::move(m));
        i = end;
    }
}

}  // namespace

std::vector<int> steiner_vertex_moves(const Graph& g, const Adjacency& adj, const std::vector<int>& tree,
                                      int& made) {
    made = 0;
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
    const RootedTree t = root_tree(g, adj, in_edge, g.terminals[0]);
    std::vector<Move> moves;
    insertions(g, adj, t, moves);
    eliminations(g, adj, t, in_edge, terminal, degree, moves);
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
        return a.gain != b.gain ? a.gain > b.gain : a.vertex < b.vertex;
    });
    std::vector<char> blocked(n, 0);
    for (const Move& m : moves) {
        if (std::any_of(m.touched.begin(), m.touched.end(), [&](int x) { return blocked[x] != 0; })) continue;
        for (int x : m.touched) blocked[x] = 1;
        for (int e : m.drop) in_edge[e] = 0;
        for (int e : m.add) in_edge[e] = 1;
        ++made;
    }
    if (made == 0) return tree;
    std::vector<int> out;
    for (int e = 0; e < static_cast<int>(in_edge.size()); ++e)
        if (in_edge[e]) out.push_back(e);
    return prune_leaves(g, adj, out);
}

}  // namespace netplan::steiner
