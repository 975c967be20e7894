#include "measures/parts.h"

#include "measures/analysis.h"

#include "base/point_positions.h"
#include "common/union_find.h"

#include <algorithm>
#include <functional>

namespace netplan {
namespace {

// Joins the ends of every link; calls `seen` with each end's position in link order.
void unite_links(netstage::UnionFind& uf, const PointPositions& at, const Links& l,
                 const std::function<void(int)>& seen = {}) {
    for (int e = 0; e < l.size(); ++e) {
        const int a = at.at(l.a[e]), b = at.at(l.b[e]);
        uf.unite(a, b);
        if (seen) seen(a), seen(b);
    }
}

}  // namespace

PointParts point_parts(const Points& points, const std::unordered_map<int, int>& at, const Links& network) {
    const int n = points.size();
    netstage::UnionFind uf(n);
    unite_links(uf, PointPositions(at), network);
    std::vector<int> roots;
    for (int v = 0; v < n; ++v)
        if (uf.find(v) == v) roots.push_back(v);
    std::stable_sort(roots.begin(), roots.end(),
                     [&](int a, int b) { return uf.size_of_root(a) > uf.size_of_root(b); });
    PointParts p;
    std::vector<int> number(n, 0);
    for (size_t k = 0; k < roots.size(); ++k)
        number[roots[k]] = static_cast<int>(k), p.size.push_back(uf.size_of_root(roots[k]));
    p.part.resize(n);
    for (int v = 0; v < n; ++v) p.part[v] = number[uf.find(v)];
    return p;
}

Parts network_parts(const PointParts& p) {
    Parts out;
    out.count = static_cast<int>(p.size.size());
    out.largest.assign(p.size.begin(), p.size.begin() + std::min<size_t>(p.size.size(), 5));
    return out;
}

Parts network_parts(const PointParts& p, int sites) {
    std::vector<int> size(p.size.size(), 0);
    for (int i = 0; i < sites && static_cast<size_t>(i) < p.part.size(); ++i) ++size[p.part[i]];
    std::erase(size, 0);
    std::stable_sort(size.begin(), size.end(), std::greater<int>());
    PointParts q;
    q.size = std::move(size);
    return network_parts(q);
}

Parts network_parts(const Points& points, const Links& network) {
    return network_parts(point_parts(points, index_of(points), network));
}

std::vector<Subnetwork> subnetworks(const Points& points, const std::unordered_map<int, int>& at, const Design& d,
                                    const Links& built, const std::vector<bool>& on_loop, int sites) {
    const int n = points.size();
    netstage::UnionFind uf(n);
    std::vector<int> order;  // points in order of first appearance on a link
    std::vector<bool> on_link(n, false);
    const auto seen = [&](int v) {
        if (!on_link[v]) on_link[v] = true, order.push_back(v);
    };
    const PointPositions pos(at);
    unite_links(uf, pos, d.available, seen);
    unite_links(uf, pos, built, seen);
    unite_links(uf, pos, d.tree, seen);

    std::vector<int> number_of_root(n, 0);
    std::vector<Subnetwork> out;
    std::vector<int> all;  // of each, every point
    for (int v : order) {
        int& number = number_of_root[uf.find(v)];
        if (number == 0) {
            out.push_back({});
            number = static_cast<int>(out.size());
            out.back().number = number;
        }
        Subnetwork& s = out[number - 1];
        all.resize(out.size());
        ++all[number - 1];
        if (v >= sites) continue;
        ++s.points;
        s.on_loop += on_loop[v];
    }
    // Looped: more than two points and a current link.
    auto mark = [&](const Links& l) {
        for (int e = 0; e < l.size(); ++e) out[number_of_root[uf.find(pos.at(l.a[e]))] - 1].looped = true;
    };
    mark(built);
    mark(d.tree);
    for (size_t k = 0; k < out.size(); ++k) out[k].looped = out[k].looped && all[k] > 2;
    return out;
}

}  // namespace netplan
