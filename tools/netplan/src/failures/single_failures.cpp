#include "failures/single_failures.h"

#include "common/union_find.h"
#include "failures/blocks.h"
#include "failures/group_cuts.h"
#include "failures/main_loop.h"
#include "failures/point_weight.h"
#include "failures/rooted_forest.h"
#include "failures/volume_units.h"

namespace netplan::failures {
namespace {

// Demands and their volume, counted on tree paths by differences.
struct Flow {
    std::int64_t demands = 0;
    Units volume = 0;
    Flow& operator+=(const Flow& o) {
        demands += o.demands, volume += o.volume;
        return *this;
    }
    Flow operator-(const Flow& o) const { return {demands - o.demands, volume - o.volume}; }
};

Impact impact(const Weight& w, const Flow& f, const VolumeScale& s) {
    return {w.points, w.hubs, w.taille, static_cast<int>(f.demands), s.value(f.volume)};
}

// A demand that some single failure may separate: two distinct ends in one part.
struct Pair {
    int demand, o, t;
};

// The two-edge-connected pieces (joined by links that are not bridges) in point order.
std::vector<int> two_edge_pieces(const NetworkView& net, const Blocks& b, int& count) {
    const int n = net.points();
    netstage::UnionFind sets(n);
    for (int e = 0; e < net.links(); ++e)
        if (b.of_link[e] >= 0 && !b.bridge(e)) sets.unite(net.link_a[e], net.link_b[e]);
    std::vector<int> label(n, -1), of_root(n, -1);
    count = 0;
    for (int v = 0; v < n; ++v) {
        int& l = of_root[sets.find(v)];
        if (l < 0) l = count++;
        label[v] = l;
    }
    return label;
}

struct LinkCuts {
    const NetworkView& net;
    const Blocks& b;
    const MainLoops& ml;
    const VolumeScale& scale;
    const std::vector<Units>& units;
    const std::vector<Pair>& pairs;
    FailureAnalysis& out;

    void run() {
        int nodes = 0;
        const std::vector<int> piece = two_edge_pieces(net, b, nodes);
        std::vector<int> eu, ev, roots;
        for (int e = 0; e < net.links(); ++e)
            if (b.bridge(e)) eu.push_back(piece[net.link_a[e]]), ev.push_back(piece[net.link_b[e]]);
        for (int p = 0; p < b.parts; ++p) roots.push_back(piece[ml.anchor[p]]);
        const RootedForest f = hang_forest(nodes, eu, ev, roots);

        std::vector<Weight> w(nodes);
        for (int v = 0; v < net.points(); ++v) w[piece[v]] += net.weight(v);
        add_subtrees(f, w);

        std::vector<int> qa, qb;
        for (const Pair& q : pairs) qa.push_back(piece[q.o]), qb.push_back(piece[q.t]);
        const std::vector<int> lca = lowest_common_ancestors(f, qa, qb);
        std::vector<Flow> flow(nodes);
        for (size_t i = 0; i < pairs.size(); ++i) {  // +1 at both ends, -2 at the meeting node
            const Units u = units[pairs[i].demand];
            flow[qa[i]] += Flow{1, u};
            flow[qb[i]] += Flow{1, u};
            flow[lca[i]] += Flow{-2, -2 * u};
            out.survives_link_cut[pairs[i].demand] = qa[i] == qb[i];
        }
        add_subtrees(f, flow);

        for (int e = 0; e < net.links(); ++e) {
            if (!b.bridge(e)) continue;
            const int x = piece[net.link_a[e]], y = piece[net.link_b[e]];
            const int below = f.parent[x] == y ? x : y;  // the side away from the main loop
            out.link_cut[e] = impact(w[below], flow[below], scale);
        }
        for (int v = 0; v < net.points(); ++v) {
            if (piece[v] != piece[ml.anchor[b.part[v]]]) continue;
            out.against_link_cut.points += net.weight(v).points;
            out.against_link_cut.hubs += net.weight(v).hubs;
        }
    }
};

struct PointLosses {
    const NetworkView& net;
    const Blocks& b;
    const MainLoops& ml;
    const VolumeScale& scale;
    const std::vector<Units>& units;
    const std::vector<Pair>& pairs;
    FailureAnalysis& out;

    void run() {
        const int n = net.points();
        // Block-cut tree: the blocks, then one node per articulation point or isolated point.
        std::vector<int> node(n), point_of_node;
        int nodes = b.count;
        for (int v = 0; v < n; ++v) {
            if (b.block_of_point[v] >= 0) {
                node[v] = b.block_of_point[v];
                continue;
            }
            node[v] = nodes++;
            point_of_node.push_back(v);
        }
        const auto cut_node = [&](int x) { return x >= b.count && b.cut[point_of_node[x - b.count]]; };
        std::vector<int> eu, ev, roots;
        for (int k = 0; k < b.count; ++k)
            for (auto i = b.point_start[k]; i < b.point_start[k + 1]; ++i)
                if (b.cut[b.points[i]]) eu.push_back(k), ev.push_back(node[b.points[i]]);
        for (int p = 0; p < b.parts; ++p) roots.push_back(ml.block[p] >= 0 ? ml.block[p] : node[ml.anchor[p]]);
        const RootedForest f = hang_forest(nodes, eu, ev, roots);

        std::vector<Weight> w(nodes), part(b.parts);
        for (int v = 0; v < n; ++v) {
            const Weight one = net.weight(v);
            w[node[v]] += one;
            part[b.part[v]] += one;
        }
        add_subtrees(f, w);
        std::vector<int> cuts_above(nodes, 0);  // articulation points from the root down to the node
        for (int x : f.order) cuts_above[x] = (f.parent[x] >= 0 ? cuts_above[f.parent[x]] : 0) + cut_node(x);

        std::vector<int> qa, qb;
        for (const Pair& q : pairs) qa.push_back(node[q.o]), qb.push_back(node[q.t]);
        const std::vector<int> lca = lowest_common_ancestors(f, qa, qb);
        std::vector<Flow> flow(nodes), ends(n);
        for (size_t i = 0; i < pairs.size(); ++i) {  // +1 at both ends, -1 at the meeting node and its parent
            const Pair& q = pairs[i];
            const Flow one{1, units[q.demand]};
            const int l = lca[i];
            flow[qa[i]] += one;
            flow[qb[i]] += one;
            flow[l] = flow[l] - one;
            if (f.parent[l] >= 0) flow[f.parent[l]] = flow[f.parent[l]] - one;
            ends[q.o] += one;
            ends[q.t] += one;
            const int on_path = cuts_above[qa[i]] + cuts_above[qb[i]] - 2 * cuts_above[l] + cut_node(l);
            out.survives_point_loss[q.demand] = on_path - cut_node(qa[i]) - cut_node(qb[i]) == 0;
        }
        add_subtrees(f, flow);

        for (int x = 0; x < n; ++x) {
            const int p = b.part[x];
            const Weight self = net.weight(x);
            const bool anchor_lost = ml.block[p] < 0 && ml.anchor[p] == x;
            if (!anchor_lost && !b.cut[x]) continue;
            const Weight cut_off = anchor_lost ? part[p] - self : w[node[x]] - self;
            const Flow separated = b.cut[x] ? flow[node[x]] - ends[x] : Flow{};
            out.point_loss[x] = impact(cut_off, separated, scale);
        }
        for (int v = 0; v < n; ++v) {
            const int p = b.part[v];
            const bool safe = ml.block[p] < 0 ? ml.anchor[p] == v : cuts_above[node[v]] - b.cut[v] == 0;
            if (!safe) continue;
            out.against_point_loss.points += net.weight(v).points;
            out.against_point_loss.hubs += net.weight(v).hubs;
        }
    }
};

}  // namespace

FailureAnalysis analyse_failures(const NetworkView& net) {
    check_network(net);
    const int n = net.points(), q = net.demands();
    const Blocks b = find_blocks(net);
    const MainLoops ml = main_loops(net, b);
    const VolumeScale scale = VolumeScale::of(net.volume);

    FailureAnalysis out;
    out.part = b.part;
    out.on_main_loop = ml.on;
    out.link_cut.assign(net.links(), {});
    out.point_loss.assign(n, {});
    out.survives_link_cut.assign(q, 0);
    out.survives_point_loss.assign(q, 0);
    for (int v = 0; v < n; ++v) out.points += net.weight(v).points, out.hubs += net.weight(v).hubs;

    std::vector<Units> units(q);
    std::vector<Pair> pairs;
    Units total = 0;
    for (int d = 0; d < q; ++d) {
        units[d] = scale.units(net.volume_of(d));
        total += units[d];
        const int o = net.origin[d], t = net.destination[d];
        if (o == t) out.survives_link_cut[d] = out.survives_point_loss[d] = 1;
        else if (b.part[o] == b.part[t]) pairs.push_back({d, o, t});
    }
    out.by_groups = net.by_groups();
    if (net.by_groups()) {
        std::vector<int> pair_demands;
        for (const Pair& p : pairs) pair_demands.push_back(p.demand);
        cut_groups(net, b, ml, scale, units, pair_demands, out);
    } else {
        LinkCuts{net, b, ml, scale, units, pairs, out}.run();
    }
    PointLosses{net, b, ml, scale, units, pairs, out}.run();

    Units kept_links = 0, kept_points = 0;
    for (int d = 0; d < q; ++d) {
        if (out.survives_link_cut[d]) kept_links += units[d];
        if (out.survives_point_loss[d]) kept_points += units[d];
    }
    out.volume = scale.value(total);
    out.against_link_cut.volume = scale.value(kept_links);
    out.against_point_loss.volume = scale.value(kept_points);
    return out;
}

}  // namespace netplan::failures
