#include "roads/snap_sites.h"

#include "candidates/local_projection.h"
#include "candidates/parallel.h"
#include "base/geodesic.h"
#include "inputs/input_error.h"

#include <nanoflann.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace netplan {

namespace {

// The pieces are indexed by points along them, one per stretch of at most this many metres: any
// piece within d of a site has an indexed point within d + kChunkM / 2.
constexpr double kChunkM = 50.0;
constexpr double kAtEndM = 1e-3;

struct Cloud {
    std::vector<double> xy;
    size_t kdtree_get_point_count() const { return xy.size() / 2; }
    double kdtree_get_pt(size_t i, size_t dim) const { return xy[2 * i + dim]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const { return false; }
};

using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Cloud>, Cloud, 2, uint32_t>;

struct Hit {
    double d2 = INFINITY;  // squared plane distance
    uint32_t piece = UINT32_MAX;
    double t = 0;  // along the piece from its first vertex, 0 to 1
    bool better(double e2, uint32_t p) const { return e2 < d2 || (e2 == d2 && p < piece); }
};

}  // namespace

SiteSnaps snap_sites(RoadGraph& g, const Points& p, double max_stub_m, const std::string& points_place,
                     const std::string& roads_file, unsigned threads) {
    const size_t nv = g.vertices(), ns = static_cast<size_t>(p.size()), np = g.pieces();
    if (np == 0) throw InputError(roads_file, 0, 0, "holds no road to dig along (allowed: lines of a class with a trench cost)");
    threads = threads_for(nv + ns, threads);
    std::vector<double> lon(g.lon), lat(g.lat);
    lon.insert(lon.end(), p.lon.begin(), p.lon.end());
    lat.insert(lat.end(), p.lat.begin(), p.lat.end());
    const PlanePoints plane = project_locally(lon, lat, threads);
    lon = {}, lat = {};
    const auto& X = plane.x;
    const auto& Y = plane.y;

    std::vector<uint32_t> chunks(np + 1, 0);  // piece e's indexed points are chunks[e] .. chunks[e + 1] - 1
    for (size_t e = 0; e < np; ++e) {
        const double L = std::hypot(X[g.to[e]] - X[g.from[e]], Y[g.to[e]] - Y[g.from[e]]);
        chunks[e + 1] = chunks[e] + uint32_t(std::max(1.0, std::ceil(L / kChunkM)));
    }
    Cloud cloud;
    cloud.xy.resize(2 * size_t(chunks[np]));
    std::vector<uint32_t> piece_of(chunks[np]);
    parallel_for(np, threads, [&](size_t b, size_t e) {
        for (size_t q = b; q < e; ++q) {
            const uint32_t k = chunks[q + 1] - chunks[q];
            for (uint32_t j = 0; j < k; ++j) {
                const double s = (j + 0.5) / k;
                const size_t c = chunks[q] + j;
                cloud.xy[2 * c] = X[g.from[q]] + s * (X[g.to[q]] - X[g.from[q]]);
                cloud.xy[2 * c + 1] = Y[g.from[q]] + s * (Y[g.to[q]] - Y[g.from[q]]);
                piece_of[c] = uint32_t(q);
            }
        }
    });
    Tree tree(2, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(16));

    auto distance2 = [&](double x, double y, uint32_t q, double& t) {
        const double ax = X[g.from[q]], ay = Y[g.from[q]], dx = X[g.to[q]] - ax, dy = Y[g.to[q]] - ay;
        const double l2 = dx * dx + dy * dy;
        t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
        const double ex = ax + t * dx - x, ey = ay + t * dy - y;
        return ex * ex + ey * ey;
    };
    std::vector<Hit> hit(ns);
    parallel_for(ns, threads, [&](size_t b, size_t e) {
        std::vector<uint32_t> idx(4);
        std::vector<double> d2(4);
        std::vector<std::pair<uint32_t, double>> near;
        nanoflann::SearchParams unsorted;
        unsorted.sorted = false;
        for (size_t i = b; i < e; ++i) {
            const double q[2] = {X[nv + i], Y[nv + i]};
            Hit h;
            const size_t got = tree.knnSearch(q, 4, idx.data(), d2.data());
            for (size_t k = 0; k < got; ++k) {
                double t;
                const double e2 = distance2(q[0], q[1], piece_of[idx[k]], t);
                if (h.better(e2, piece_of[idx[k]])) h = {e2, piece_of[idx[k]], t};
            }
            // Every piece nearer than the best so far has an indexed point within this radius.
            const double r = std::sqrt(h.d2) + kChunkM / 2 + 1e-6;
            tree.radiusSearch(q, r * r, near, unsorted);
            for (const auto& n : near) {
                double t;
                const uint32_t piece = piece_of[n.first];
                const double e2 = distance2(q[0], q[1], piece, t);
                if (h.better(e2, piece)) h = {e2, piece, t};
            }
            hit[i] = h;
        }
    });
    cloud = {};

    // Positions on the pieces in WGS 84 (along the piece's straight line in degrees, the short way
    // round), and the stubs.
    SiteSnaps s;
    s.vertex.assign(ns, UINT32_MAX);
    s.stub_m.resize(ns);
    std::vector<double> at_lon(ns), at_lat(ns);
    parallel_for(ns, threads, [&](size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) {
            const Hit& h = hit[i];
            const uint32_t u = g.from[h.piece], v = g.to[h.piece];
            double t = h.t;
            if (t * g.metres[h.piece] < kAtEndM) t = 0;
            if ((1 - t) * g.metres[h.piece] < kAtEndM) t = 1;
            hit[i].t = t;
            at_lon[i] = lon_along(g.lon[u], g.lon[v], t);
            at_lat[i] = g.lat[u] + t * (g.lat[v] - g.lat[u]);
            s.stub_m[i] = geodesic_m(p.lon[i], p.lat[i], at_lon[i], at_lat[i]);
        }
    });
    for (size_t i = 0; i < ns; ++i)
        if (!(s.stub_m[i] <= max_stub_m)) {
            char msg[512];
            std::snprintf(msg, sizeof msg,
                          "point %d at (%.7f, %.7f) is %.1f m from the nearest road of %s, "
                          "farther than --max-stub-m %g (allowed: a point within that distance of a road that is dug)",
                          p.id[i], p.lon[i], p.lat[i], s.stub_m[i], roads_file.c_str(), max_stub_m);
            throw InputError(points_place, 0, 0, msg);
        }

    // The split: each piece's sites in order along it; a new vertex for each position inside it.
    std::vector<uint32_t> order(ns);
    for (size_t i = 0; i < ns; ++i) order[i] = uint32_t(i);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return std::tie(hit[a].piece, hit[a].t, a) < std::tie(hit[b].piece, hit[b].t, b);
    });
    RoadGraph out;
    out.lon = std::move(g.lon), out.lat = std::move(g.lat);
    out.classes = std::move(g.classes), out.cost_per_m = std::move(g.cost_per_m);
    const size_t pieces_after = np + ns;  // at most
    out.from.reserve(pieces_after), out.to.reserve(pieces_after), out.cls.reserve(pieces_after);
    out.line.reserve(pieces_after), out.metres.reserve(pieces_after), out.cost.reserve(pieces_after);
    size_t k = 0;
    for (uint32_t q = 0; q < np; ++q) {
        if (k == ns || hit[order[k]].piece != q) {
            out.from.push_back(g.from[q]), out.to.push_back(g.to[q]), out.cls.push_back(g.cls[q]);
            out.line.push_back(g.line[q]), out.metres.push_back(g.metres[q]), out.cost.push_back(g.cost[q]);
            continue;
        }
        uint32_t last = g.from[q];
        double last_t = 0;
        for (; k < ns && hit[order[k]].piece == q; ++k) {
            const uint32_t i = order[k];
            const double t = hit[i].t;
            if (t == 0) s.vertex[i] = g.from[q];
            else if (t == 1) s.vertex[i] = g.to[q];
            else if (t == last_t) s.vertex[i] = last;
            else {
                const uint32_t v = uint32_t(out.lon.size());
                out.lon.push_back(at_lon[i]), out.lat.push_back(at_lat[i]);
                out.add_piece(last, v, g.cls[q], g.line[q]);
                last = v, last_t = t;
                s.vertex[i] = v;
            }
        }
        out.add_piece(last, g.to[q], g.cls[q], g.line[q]);
    }
    g = std::move(out);
    return s;
}

}  // namespace netplan
