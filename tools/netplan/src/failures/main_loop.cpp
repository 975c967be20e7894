#include "failures/main_loop.h"

#include <cstdint>
#include <tuple>

namespace netplan::failures {

MainLoops main_loops(const NetworkView& net, const Blocks& b) {
    const int n = net.points();
    MainLoops ml;
    ml.block.assign(b.parts, -1);
    ml.anchor.assign(b.parts, -1);
    ml.on.assign(n, 0);
    // A block's rank: more is better, the lowest point last (so negated).
    using Rank = std::tuple<std::int64_t, std::int64_t, std::int64_t, int>;
    std::vector<Rank> best(b.parts);
    for (int k = 0; k < b.count; ++k) {
        if (b.links_in[k] < 2) continue;
        std::int64_t hubs = 0, taille = 0;
        int lowest = n;
        for (auto i = b.point_start[k]; i < b.point_start[k + 1]; ++i) {
            const int v = b.points[i];
            hubs += net.sup[v] == 1;
            taille += net.taille[v];
            lowest = std::min(lowest, v);
        }
        const Rank r{hubs, b.point_start[k + 1] - b.point_start[k], taille, -lowest};
        const int p = b.part[lowest];
        if (ml.block[p] < 0 || r > best[p]) ml.block[p] = k, best[p] = r, ml.anchor[p] = lowest;
    }
    for (int v = 0; v < n; ++v) {  // the anchors of the parts with no cycle
        const int p = b.part[v];
        if (ml.block[p] >= 0) continue;
        const int a = ml.anchor[p];
        if (a < 0 || std::tuple(net.sup[v] == 1, net.taille[v]) > std::tuple(net.sup[a] == 1, net.taille[a]))
            ml.anchor[p] = v;
    }
    ml.root = ml.anchor;
    for (int p = 0; p < b.parts; ++p) {
        const int k = ml.block[p];
        if (k < 0) {
            ml.on[ml.anchor[p]] = 1;
            continue;
        }
        int& r = ml.root[p];
        for (auto i = b.point_start[k]; i < b.point_start[k + 1]; ++i) {
            const int v = b.points[i];
            ml.on[v] = 1;
            if (std::tuple(net.sup[v] == 1, net.taille[v], -v) > std::tuple(net.sup[r] == 1, net.taille[r], -r)) r = v;
        }
    }
    return ml;
}

}  // namespace netplan::failures
