#include "candidates/delaunay_edges.h"

#include "candidates/parallel.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <numeric>

namespace netplan {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<uint32_t, Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<Vb>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> delaunay_edges(const PlanePoints& p, unsigned threads) {
    const uint32_t n = static_cast<uint32_t>(p.x.size());
    std::vector<std::pair<uint32_t, uint32_t>> edges;

    // Points at one place: all but the first (lowest position) are joined to it and left out of
    // the triangulation, so that which of them CGAL keeps does not matter.
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    parallel_sort(order, [&](uint32_t a, uint32_t b) {
        return p.x[a] != p.x[b] ? p.x[a] < p.x[b] : p.y[a] != p.y[b] ? p.y[a] < p.y[b] : a < b;
    }, threads_for(n, threads));
    std::vector<std::pair<Kernel::Point_2, uint32_t>> sites;
    sites.reserve(n);
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t i = order[k];
        if (k > 0) {
            const uint32_t first = sites.back().second;
            if (p.x[i] == p.x[first] && p.y[i] == p.y[first]) {
                edges.emplace_back(std::min(first, i), std::max(first, i));
                continue;
            }
        }
        sites.emplace_back(Kernel::Point_2(p.x[i], p.y[i]), i);
    }
    order.clear();
    order.shrink_to_fit();

    Delaunay dt;
    dt.insert(sites.begin(), sites.end());  // spatially sorted insertion
    sites.clear();
    sites.shrink_to_fit();
    edges.reserve(edges.size() + 3 * static_cast<size_t>(dt.number_of_vertices()));
    for (auto e = dt.finite_edges_begin(); e != dt.finite_edges_end(); ++e) {
        const uint32_t a = e->first->vertex(Delaunay::cw(e->second))->info();
        const uint32_t b = e->first->vertex(Delaunay::ccw(e->second))->info();
        edges.emplace_back(std::min(a, b), std::max(a, b));
    }
    return edges;
}

}  // namespace netplan
