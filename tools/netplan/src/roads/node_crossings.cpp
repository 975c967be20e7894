#include "roads/node_crossings.h"

#include "candidates/local_projection.h"
#include "inputs/input_error.h"
#include "roads/road_graph.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/box_intersection_d.h>
#include <CGAL/intersections.h>

#include <algorithm>
#include <tuple>

namespace netplan {

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
constexpr double kAtEndM = 0.01;  // a meeting within a centimetre of a vertex is at the vertex
using Box = CGAL::Box_intersection_d::Box_with_info_d<double, 2, size_t>;  // info: the segment's first vertex

struct Cut {
    size_t vertex;     // the segment from this vertex to the next one
    double t;          // along it, 0 to 1
    double lon, lat;   // the new vertex
    bool operator<(const Cut& o) const { return std::tie(vertex, t) < std::tie(o.vertex, o.t); }
};

}  // namespace

void node_crossings(RoadLines& lines, long long max_crossings) {
    const size_t n = lines.lon.size();
    if (n == 0) return;
    const PlanePoints plane = project_locally(lines.lon, lines.lat);
    std::vector<size_t> line_of(n);
    std::vector<Box> boxes;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t v = lines.start[l]; v < lines.start[l + 1]; ++v) {
            line_of[v] = l;
            if (v + 1 == lines.start[l + 1]) continue;
            double lo[2] = {std::min(plane.x[v], plane.x[v + 1]), std::min(plane.y[v], plane.y[v + 1])};
            double hi[2] = {std::max(plane.x[v], plane.x[v + 1]), std::max(plane.y[v], plane.y[v + 1])};
            boxes.emplace_back(lo, hi, v);
        }
    const auto point = [&](size_t v) { return K::Point_2(plane.x[v], plane.y[v]); };
    std::vector<Cut> cuts;
    long long crossings = 0;
    // Where q is along segment v, 0 to 1; within kAtEndM of an end, that end.
    const auto along = [&](size_t v, const K::Point_2& q) {
        const double dx = plane.x[v + 1] - plane.x[v], dy = plane.y[v + 1] - plane.y[v], l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((q.x() - plane.x[v]) * dx + (q.y() - plane.y[v]) * dy) / l2, 0.0, 1.0) : 0.0;
        const double l = std::sqrt(l2);
        return t * l < kAtEndM ? 0.0 : (1 - t) * l < kAtEndM ? 1.0 : t;
    };
    const auto meet = [&](size_t a, size_t b, const K::Point_2& q) {
        const double ta = along(a, q), tb = along(b, q);
        const bool a_end = ta == 0 || ta == 1, b_end = tb == 0 || tb == 1;
        if (a_end && b_end) return;  // at a vertex of both: noded if they share it, touching otherwise
        if (++crossings > max_crossings)
            throw InputError(lines.file, 0, 0, "layer '" + lines.layer + "': more than " + std::to_string(max_crossings) +
                                                   " crossings of lines (allowed: at most --max-features)");
        double lon, lat;
        if (a_end) {
            const size_t v = ta == 0 ? a : a + 1;
            lon = lines.lon[v], lat = lines.lat[v];
        } else if (b_end) {
            const size_t v = tb == 0 ? b : b + 1;
            lon = lines.lon[v], lat = lines.lat[v];
        } else {
            lon = lon_along(lines.lon[a], lines.lon[a + 1], ta);
            lat = lines.lat[a] + ta * (lines.lat[a + 1] - lines.lat[a]);
        }
        if (!a_end) cuts.push_back({a, ta, lon, lat});
        if (!b_end) cuts.push_back({b, tb, lon, lat});
    };
    CGAL::box_self_intersection_d(boxes.begin(), boxes.end(), [&](const Box& x, const Box& y) {
        size_t a = x.info(), b = y.info();
        if (a > b) std::swap(a, b);
        if (line_of[a] == line_of[b] && b == a + 1) return;  // consecutive segments of one line
        const K::Segment_2 sa(point(a), point(a + 1)), sb(point(b), point(b + 1));
        const auto hit = CGAL::intersection(sa, sb);
        if (!hit) return;
        if (const K::Point_2* q = boost::get<K::Point_2>(&*hit)) meet(a, b, *q);
        else if (const K::Segment_2* s = boost::get<K::Segment_2>(&*hit)) meet(a, b, s->source()), meet(a, b, s->target());
    });
    if (cuts.empty()) return;
    std::sort(cuts.begin(), cuts.end());
    RoadLines out;
    out.start.assign(1, 0);
    out.lon.reserve(n + cuts.size()), out.lat.reserve(n + cuts.size());
    size_t c = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        for (size_t v = lines.start[l]; v < lines.start[l + 1]; ++v) {
            out.lon.push_back(lines.lon[v]), out.lat.push_back(lines.lat[v]);
            for (; c < cuts.size() && cuts[c].vertex == v; ++c) out.lon.push_back(cuts[c].lon), out.lat.push_back(cuts[c].lat);
        }
        out.start.push_back(out.lon.size());
    }
    lines.lon = std::move(out.lon), lines.lat = std::move(out.lat), lines.start = std::move(out.start);
}

}  // namespace netplan
