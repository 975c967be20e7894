#include "core/tree_step.h"

#include "common/union_find.h"
#include "steiner/steiner_tree.h"
#include "steiner/tree.h"
#include "steiner/tree_links.h"
#include "steiner/tree_mst.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace netplan {

std::string tree_method(const std::string& asked, bool roads) {
    if (asked.empty()) return roads ? "steiner" : "spanning";
    if (asked == "spanning") return asked;
    if (asked == "steiner") {
        if (!roads)
            throw std::invalid_argument("--tree steiner needs --roads: a Steiner tree is sought in the road graph "
                                        "(allowed without --roads: spanning)");
        return asked;
    }
    throw std::invalid_argument("--tree: '" + asked + "' is no tree method (allowed: " + kTreeMethods + ")");
}

namespace {

// The dual ascent of each part stops after this long; the bound it has then holds still.
constexpr double kTreeBoundSeconds = 30;

constexpr double kUnused = -1;  // an edge of the numbering that is no edge of the graph

// The whole graph: road vertices 0 .. V-1 and V .. V + sites - 1; pieces 0 .. P-1, site i's stub
// P + i, built link k P + n + k. A site stands on its stub's road vertex (the stub, dug whatever
// the tree, costs nothing in the search and is counted in the tree's cost apart), so that only
// real street junctions become junctions; a site whose road vertex an earlier site holds stands on
// V + i, joined to it by its stub at no cost.
struct StreetGraph {
    steiner::Graph g;
    int roads = 0, pieces = 0, sites = 0;
    std::vector<int> site_vertex;  // of each site
    std::vector<int> site_at;      // the site standing on a vertex, -1 for none
    double stubs = 0;              // the stubs' cost, each once
};

StreetGraph street_graph(const Input& in, const RoadCandidates& rc, const RoadOptions& o) {
    StreetGraph s;
    const RoadGraph& r = rc.graph;
    s.roads = static_cast<int>(r.vertices());
    s.pieces = static_cast<int>(r.pieces());
    s.sites = in.points.size();
    s.g.n = s.roads + s.sites;
    s.site_at.assign(s.g.n, -1);
    s.g.edges.reserve(r.pieces() + s.sites + in.built.size());
    for (size_t e = 0; e < r.pieces(); ++e)
        s.g.edges.push_back({static_cast<int>(r.from[e]), static_cast<int>(r.to[e]), r.cost[e]});
    for (int i = 0; i < s.sites; ++i) {
        const int road = static_cast<int>(rc.snaps.vertex[i]);
        const int v = s.site_at[road] < 0 ? road : s.roads + i;
        s.site_vertex.push_back(v);
        s.site_at[v] = i;
        s.g.edges.push_back({s.roads + i, road, v == road ? kUnused : 0.0});
        s.stubs += rc.snaps.stub_m[i] * o.stub_cost_per_m;
    }
    std::unordered_map<int, int> at;
    for (int i = 0; i < s.sites; ++i) at.emplace(in.points.id[i], i);
    for (int k = 0; k < in.built.size(); ++k) {
        const auto x = at.find(in.built.a[k]), y = at.find(in.built.b[k]);
        // Links naming no point or one point twice are left out of the input already.
        const bool ok = x != at.end() && y != at.end() && x->second != y->second;
        s.g.edges.push_back(ok ? steiner::Edge{s.site_vertex[x->second], s.site_vertex[y->second], 0.0}
                               : steiner::Edge{0, 0, kUnused});
    }
    return s;
}

// The edges that the spanning rows dig: their pieces, the stubs of their ends, the built links.
std::vector<char> spanning_edges(const Input& in, const RoadCandidates& rc, const Links& spanning,
                                 const StreetGraph& s) {
    std::vector<char> dug(s.g.edges.size(), 0);
    std::unordered_map<LinkKey, int, LinkKeyHash> row;
    for (int k = 0; k < in.candidates.size(); ++k)
        row.emplace(LinkKey(in.candidates.a[k], in.candidates.b[k], in.candidates.cost[k]), k);
    std::unordered_map<int, int> at;
    for (int i = 0; i < s.sites; ++i) at.emplace(in.points.id[i], i);
    for (int t = 0; t < spanning.size(); ++t) {
        const auto r = row.find(LinkKey(spanning.a[t], spanning.b[t], spanning.cost[t]));
        if (r == row.end()) continue;
        for (size_t p = rc.path_start[r->second]; p < rc.path_start[r->second + 1]; ++p) dug[rc.path[p]] = 1;
        for (int end : {spanning.a[t], spanning.b[t]})
            if (const auto x = at.find(end); x != at.end()) dug[s.pieces + x->second] = 1;
    }
    for (size_t e = s.pieces; e < dug.size(); ++e) dug[e] = dug[e] || s.pieces + s.sites <= static_cast<int>(e);
    for (size_t e = 0; e < dug.size(); ++e) dug[e] = dug[e] && s.g.edges[e].cost != kUnused;
    return dug;
}

// Identifiers no point has, from the largest one up (then from the smallest down).
struct FreeIds {
    std::unordered_set<int> used;
    long long next;
    explicit FreeIds(const std::vector<int>& ids) : used(ids.begin(), ids.end()) {
        next = ids.empty() ? 1 : static_cast<long long>(*std::max_element(ids.begin(), ids.end())) + 1;
    }
    int take() {
        while (next <= INT_MAX && used.count(static_cast<int>(next))) ++next;
        if (next > INT_MAX) {
            next = INT_MIN;
            while (used.count(static_cast<int>(next))) ++next;
        }
        used.insert(static_cast<int>(next));
        return static_cast<int>(next++);
    }
};

}  // namespace

TreeStep tree_step(const LoadedInput& l, const Links& spanning, const RoadOptions& o, double cost_fixed,
                   bool improve) {
    const Input& in = l.input;
    const RoadCandidates& rc = *l.roads;
    const StreetGraph s = street_graph(in, rc, o);
    const std::vector<char> dug = spanning_edges(in, rc, spanning, s);

    // Each part of the graph that holds two sites or more is a problem of its own.
    netstage::UnionFind uf(s.g.n);
    for (const steiner::Edge& e : s.g.edges)
        if (e.cost != kUnused) uf.unite(e.u, e.v);
    std::unordered_map<int, std::vector<int>> sites_of;  // part root -> sites
    for (int i = 0; i < s.sites; ++i) sites_of[uf.find(s.site_vertex[i])].push_back(i);
    std::vector<int> roots;
    for (const auto& [root, sites] : sites_of)
        if (sites.size() >= 2) roots.push_back(root);
    std::sort(roots.begin(), roots.end());

    TreeStep step;
    step.input = in;
    FreeIds ids(in.points.id);
    std::unordered_map<int, int> junction_at;  // road vertex -> the junction's input position
    step.ends = rc.snaps;
    std::vector<uint32_t> pieces;
    std::vector<double> lon, lat;
    double cost = 0;
    // Road vertices where three pieces or more meet: a tree passing one is crossed by a street.
    std::vector<char> crossing(rc.graph.vertices(), 0);
    {
        std::vector<uint8_t> degree(rc.graph.vertices(), 0);
        for (size_t e = 0; e < rc.graph.pieces(); ++e)
            for (uint32_t v : {rc.graph.from[e], rc.graph.to[e]})
                if (degree[v] < 3) crossing[v] = ++degree[v] >= 3;
    }
    steiner::SteinerResult total;
    total.bound_complete = true;
    steiner::SteinerOptions opt;
    if (!improve) opt.max_passes = 0;
    opt.bound_seconds = kTreeBoundSeconds;
    std::vector<int> local(s.g.n, -1);
    for (int root : roots) {
        // The part as a graph of its own: vertices and edges renumbered in increasing order.
        steiner::Graph g;
        std::vector<int> vertex_of, edge_of;
        for (int x = 0; x < s.g.n; ++x)
            if (uf.find(x) == root) local[x] = g.n++, vertex_of.push_back(x);
        std::vector<int> start;
        for (size_t e = 0; e < s.g.edges.size(); ++e) {
            const steiner::Edge& ge = s.g.edges[e];
            if (ge.cost == kUnused || uf.find(ge.u) != root) continue;
            if (dug[e]) start.push_back(static_cast<int>(g.edges.size()));
            g.edges.push_back({local[ge.u], local[ge.v], ge.cost});
            edge_of.push_back(static_cast<int>(e));
        }
        for (int i : sites_of[root]) g.terminals.push_back(local[s.site_vertex[i]]);
        const steiner::Adjacency adj = steiner::adjacency(g);
        std::optional<std::vector<int>> from = steiner::mst_prune(g, adj, steiner::tree_vertices(g, start));
        if (!steiner::tree_fault(g, *from).empty()) from.reset();  // the spanning rows miss a site here
        const steiner::SteinerResult r = steiner::steiner_tree(g, from, opt);
        // Without improving, the cost is that of the spanning rows' trenches, each dug once.
        total.cost += improve ? r.cost : steiner::tree_cost(g, start);
        total.lower_bound += r.lower_bound;
        total.seconds += r.seconds;
        total.bound_complete = total.bound_complete && r.bound_complete;
        if (!improve) continue;

        const steiner::TreeLinks tl = steiner::tree_links(g, adj, r.edges);
        // The input position of the point at local vertex x, a junction made when first met.
        const auto point_of = [&](int x) {
            const int v = vertex_of[x];
            if (s.site_at[v] >= 0) return s.site_at[v];
            const auto [it, fresh] = junction_at.emplace(v, 0);
            if (fresh) {
                Points& p = step.input.points;
                if (p.counted < 0) p.counted = p.size();  // the sites count, the junctions after them not
                it->second = p.size();
                p.id.push_back(ids.take());
                p.sup.push_back(0);
                p.taille.push_back(0);
                p.lon.push_back(rc.graph.lon[v]);
                p.lat.push_back(rc.graph.lat[v]);
                if (!p.name.empty()) p.name.emplace_back();
                step.ends.vertex.push_back(uint32_t(v));
                step.ends.stub_m.push_back(0);
                ++step.junctions;
            }
            return it->second;
        };
        // Each key path cut where a street the tree does not take meets it, so that loops off the
        // tree's trenches may end there.
        const auto emit = [&](int from, int to) {
            const int a = point_of(from), b = point_of(to);
            const int id_a = step.input.points.id[a], id_b = step.input.points.id[b];
            LinkLine line = road_link_line(rc.graph, step.ends, step.input.points, a, b, pieces.data(), pieces.size(),
                                           lon, lat);
            line.link = step.tree.size();
            step.tree.add(id_a, id_b, cost);
            step.paths.path.insert(step.paths.path.end(), pieces.begin(), pieces.end());
            step.paths.path_start.push_back(step.paths.path.size());
            if (!line.lon.empty()) step.lines.emplace(LinkKey(id_a, id_b, cost), std::move(line));
            pieces.clear();
            cost = cost_fixed;
        };
        for (const steiner::TreeLink& t : tl.links) {
            if (t.edges.size() == 1 && edge_of[t.edges[0]] >= s.pieces + s.sites) continue;  // built already
            cost = cost_fixed;
            pieces.clear();
            int from = t.from, at = t.from;
            for (size_t k = 0; k < t.edges.size(); ++k) {
                const int e = t.edges[k];
                if (edge_of[e] < s.pieces) cost += g.edges[e].cost, pieces.push_back(uint32_t(edge_of[e]));
                at = adj.other(g, e, at);
                const int v = vertex_of[at];
                if (k + 1 < t.edges.size() && v < s.roads && s.site_at[v] < 0 && crossing[v]) emit(from, at), from = at;
            }
            emit(from, t.to);
        }
    }
    step.paths.links = step.tree;
    step.paths.lines = step.lines;
    // The stubs are dug for every tree: they count in the cost and the bound alike.
    total.cost += s.stubs;
    total.lower_bound += s.stubs;
    step.report = steiner::steiner_report(total, improve ? "steiner" : "spanning");
    if (!improve) return step;
    for (auto& [key, line] : step.lines) {
        LinkLine built = line;
        built.link += step.input.built.size();
        step.input.built_lines.emplace(key, std::move(built));
    }
    step.input.built.append(step.tree);
    return step;
}

}  // namespace netplan
