#include "roads/road_graph.h"

#include "candidates/parallel.h"
#include "common/union_find.h"
#include "base/geodesic.h"

#include <bit>
#include <stdexcept>

namespace netplan {

void RoadGraph::add_piece(uint32_t u, uint32_t v, uint32_t c, uint32_t l) {
    from.push_back(u), to.push_back(v), cls.push_back(c), line.push_back(l);
    const double m = geodesic_m(lon[u], lat[u], lon[v], lat[v]);
    metres.push_back(m);
    cost.push_back(m * cost_per_m[c]);
}

double lon_along(double a, double b, double t) {
    double d = b - a;
    if (d > 180) d -= 360;
    else if (d < -180) d += 360;
    double x = a + t * d;
    if (x > 180) x -= 360;
    else if (x < -180) x += 360;
    return x;
}

RoadGraph build_road_graph(const RoadLines& lines, unsigned threads) {
    const size_t n = lines.lon.size();
    if (n >= UINT32_MAX) throw std::length_error("more than 4294967294 road vertices");
    threads = threads_for(n, threads);
    // Vertices sorted by place (the bits of lon and lat, -0 as 0), then by position: each run of one
    // place is one vertex.
    auto bits = [](double x) { return std::bit_cast<uint64_t>(x == 0 ? 0.0 : x); };
    auto lon_bits = [&](double x) { return bits(x == -180 ? 180.0 : x); };
    struct Key {
        uint64_t lon, lat;
        uint32_t at;
    };
    std::vector<Key> keys(n);
    parallel_for(n, threads, [&](size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) keys[i] = {lon_bits(lines.lon[i]), bits(lines.lat[i]), uint32_t(i)};
    });
    parallel_sort(keys, [](const Key& a, const Key& b) {
        return a.lon != b.lon ? a.lon < b.lon : a.lat != b.lat ? a.lat < b.lat : a.at < b.at;
    }, threads);
    RoadGraph g;
    g.classes = lines.classes;
    g.cost_per_m = lines.cost_per_m;
    std::vector<uint32_t> vertex(n);
    for (size_t k = 0; k < n; ++k) {
        if (k == 0 || keys[k].lon != keys[k - 1].lon || keys[k].lat != keys[k - 1].lat) {
            g.lon.push_back(lines.lon[keys[k].at]);
            g.lat.push_back(lines.lat[keys[k].at]);
        }
        vertex[keys[k].at] = uint32_t(g.lon.size() - 1);
    }
    keys = {};
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t v = lines.start[l]; v + 1 < lines.start[l + 1]; ++v)
            if (vertex[v] != vertex[v + 1]) {
                g.from.push_back(vertex[v]), g.to.push_back(vertex[v + 1]);
                g.cls.push_back(lines.cls[l]), g.line.push_back(uint32_t(l));
            }
    const size_t m = g.from.size();
    g.metres.resize(m), g.cost.resize(m);
    parallel_for(m, threads, [&](size_t b, size_t e) {
        for (size_t p = b; p < e; ++p) {
            g.metres[p] = geodesic_m(g.lon[g.from[p]], g.lat[g.from[p]], g.lon[g.to[p]], g.lat[g.to[p]]);
            g.cost[p] = g.metres[p] * g.cost_per_m[g.cls[p]];
        }
    });
    return g;
}

std::vector<uint32_t> road_parts(const RoadGraph& g, uint32_t& count) {
    netstage::UnionFind uf(static_cast<int>(g.vertices()));
    for (size_t p = 0; p < g.pieces(); ++p) uf.unite(int(g.from[p]), int(g.to[p]));
    std::vector<uint32_t> part(g.vertices()), root_part(g.vertices(), UINT32_MAX);
    count = 0;
    for (size_t v = 0; v < g.vertices(); ++v) {
        uint32_t& r = root_part[uf.find(int(v))];
        if (r == UINT32_MAX) r = count++;
        part[v] = r;
    }
    return part;
}

}  // namespace netplan
