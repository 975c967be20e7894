#include "measures/dug_trenches.h"

#include "base/end_pair.h"

#include <algorithm>
#include <span>
#include <unordered_set>

namespace netplan {

DugTrenches dug_trenches(const RoadCandidates& rc, const Input& in, const Design& d, const RoadLoops* loops,
                         const RoadLoops* tree) {
    const RoadGraph& g = rc.graph;
    // Each designed link's pieces: the tree's from the candidates, the loops' from theirs.
    std::vector<std::span<const uint32_t>> paths;
    std::vector<std::pair<int, int>> ends;
    DugTrenches t;
    const auto take = [&](const Links& l, const Links& from, const std::vector<size_t>& start,
                          const std::vector<uint32_t>& path) {
        const std::vector<int> rows = candidate_rows(from, l);
        for (int i = 0; i < l.size(); ++i) {
            paths.emplace_back(path.data() + start[rows[i]], start[rows[i] + 1] - start[rows[i]]);
            ends.emplace_back(l.a[i], l.b[i]);
            t.to_build.add(l.cost[i]);
        }
    };
    if (tree) {
        // The tree's own links take their paths, the rows Kruskal added beside them the candidates'.
        Links own, added;
        std::unordered_set<uint64_t> has;
        for (int i = 0; i < tree->links.size(); ++i) has.insert(end_pair_key(tree->links.a[i], tree->links.b[i]));
        for (int i = 0; i < d.tree.size(); ++i)
            (has.count(end_pair_key(d.tree.a[i], d.tree.b[i])) ? own : added).add(d.tree.a[i], d.tree.b[i], d.tree.cost[i]);
        take(own, tree->links, tree->path_start, tree->path);
        take(added, in.candidates, rc.path_start, rc.path);
    } else {
        take(d.tree, in.candidates, rc.path_start, rc.path);
    }
    if (loops) take(d.loops, loops->links, loops->path_start, loops->path);
    else take(d.loops, in.candidates, rc.path_start, rc.path);

    std::vector<uint32_t> uses(g.pieces(), 0);
    for (const auto& p : paths)
        for (uint32_t e : p) {
            ++uses[e];
            t.dug.links_km += g.metres[e] / 1000;
            t.dug.links_cost += g.cost[e];
            t.to_build.add(-g.cost[e]);  // the rows carry each piece as often as links run along it
        }
    for (size_t c = 0; c < g.classes.size(); ++c) t.dug.by_class.push_back({g.classes[c]});
    std::vector<uint32_t> at(g.pieces(), 0);
    for (uint32_t e = 0; e < g.pieces(); ++e) {
        if (uses[e] == 0) continue;
        at[e] = uint32_t(t.dug.piece.size());
        t.dug.piece.push_back(e);
        t.dug.links.push_back(uses[e]);
        t.dug.km += g.metres[e] / 1000;
        t.dug.cost += g.cost[e];
        t.dug.by_class[g.cls[e]].km += g.metres[e] / 1000;
        t.dug.by_class[g.cls[e]].cost += g.cost[e];
        t.to_build.add(g.cost[e]);  // the build digs it once
    }
    t.links_in.resize(t.dug.piece.size());
    t.rows_in.resize(t.dug.piece.size());
    for (size_t i = 0; i < paths.size(); ++i)
        for (uint32_t e : paths[i]) {
            std::vector<std::pair<int, int>>& in_e = t.links_in[at[e]];
            if (in_e.empty() || in_e.back() != ends[i]) in_e.push_back(ends[i]);
            std::vector<int>& rows = t.rows_in[at[e]];
            if (rows.empty() || rows.back() != static_cast<int>(i)) rows.push_back(static_cast<int>(i));
        }
    for (double m : rc.snaps.stub_m) t.stub_km += m / 1000;
    t.stub_cost = rc.report.stub_cost;
    t.to_build.add(t.stub_cost);
    t.cuts = trench_cuts(g, t.dug.piece, rc.snaps.vertex);
    const Points& p = in.points;
    for (int i = 0; i < p.size() && size_t(i) < t.cuts.secure.size(); ++i) {
        const bool hub = p.sup[i] == 1, secure = t.cuts.secure[i];
        ++t.points, t.points_secure += secure;
        t.hubs += hub, t.hubs_secure += hub && secure;
    }
    return t;
}

}  // namespace netplan
