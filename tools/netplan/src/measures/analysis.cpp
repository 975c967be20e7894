#include "measures/analysis.h"

#include "stages/bridges.h"

#include <algorithm>
#include <unordered_map>

namespace netplan {
std::unordered_map<int, int> index_of(const Points& p) {
    std::unordered_map<int, int> at;
    at.reserve(p.size());
    for (int i = 0; i < p.size(); ++i) at.emplace(p.id[i], i);
    return at;
}

std::vector<bool> on_a_loop(const Points& points, const Links& links) {
    const PointGraph g = point_graph(points, links);
    const std::vector<bool> bridge = bridges(g);
    // A point is on a cycle when one of its links is not a bridge.
    std::vector<bool> on(points.size(), false);
    for (int v = 0; v < points.size(); ++v)
        on[v] = std::any_of(g.adj[v].begin(), g.adj[v].end(),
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
