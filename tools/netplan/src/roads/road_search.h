// road_search.h -- shortest trench-cost searches over the road graph with the sites on it: one
// search from all sites at once (each vertex's nearest site), and bounded searches from one site.
#pragma once

#include "roads/road_graph.h"
#include "roads/snap_sites.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace netplan {

inline constexpr uint32_t kNoSite = UINT32_MAX;

// The road vertices, then one vertex per site, joined to its road vertex by its stub. A stub costs
// nothing here: it is its site's, dug whatever the site links to. Arc ids below pieces() are road
// pieces; piece_count + i is site i's stub.
class SearchGraph {
public:
    // With left_out, the pieces it marks are no part of the graph.
    SearchGraph(const RoadGraph& g, const SiteSnaps& s, const std::vector<bool>* left_out = nullptr);
    const RoadGraph& roads() const { return g_; }
    uint32_t sites() const { return uint32_t(s_.vertex.size()); }
    uint32_t vertices() const { return nv_ + sites(); }
    uint32_t site_vertex(uint32_t i) const { return nv_ + i; }
    bool is_site(uint32_t x) const { return x >= nv_; }
    // Arcs of x: positions first_arc(x) .. first_arc(x + 1) - 1 of head() and edge().
    uint32_t first_arc(uint32_t x) const { return start_[x]; }
    uint32_t head(uint32_t a) const { return head_[a]; }
    uint32_t edge(uint32_t a) const { return edge_[a]; }
    double cost(uint32_t e) const { return e < np_ ? g_.cost[e] : 0.0; }
    bool is_piece(uint32_t e) const { return e < np_; }
    uint32_t other_end(uint32_t e, uint32_t x) const;

private:
    const RoadGraph& g_;
    const SiteSnaps& s_;
    uint32_t nv_, np_;
    std::vector<uint32_t> start_, head_, edge_;
};

// The regions of one search from all sites at once: each vertex's site of least trench cost
// (ties: the site first in input order; kNoSite where no site reaches), that cost, and the arc's
// edge it was reached by on a shortest path from that site (UINT32_MAX at the sites' own vertices
// and where no site reaches).
struct Regions {
    std::vector<uint32_t> site;
    std::vector<double> dist;
    std::vector<uint32_t> via;
};
Regions regions(const SearchGraph& g);
inline std::vector<uint32_t> nearest_sites(const SearchGraph& g) { return regions(g).site; }

// The pairs of sites (smaller first, sorted, each once) whose regions touch: the two ends of a
// piece, or one road vertex's sites, have different nearest sites. A minimum spanning tree of these
// pairs, each at its shortest trench cost, is one of the complete graph of shortest trench costs.
std::vector<std::pair<uint32_t, uint32_t>> touching_regions(const SearchGraph& g, const std::vector<uint32_t>& nearest);

// One site's search, with room for a search of the whole graph, reused from site to site.
class SiteSearch {
public:
    explicit SiteSearch(const SearchGraph& g);
    // Settles vertices from site s in order of trench cost (ties: the smaller vertex) until k other
    // sites and every site of `wanted` are settled, or nothing is left; found(t, cost) for each
    // other site settled that is among the first k or in `wanted`, in order of settling.
    void run(uint32_t s, int k, const std::vector<uint32_t>& wanted,
             const std::function<void(uint32_t, double)>& found);
    // The road pieces from s to site t (settled by the last run), in order from s.
    void path(uint32_t t, std::vector<uint32_t>& pieces) const;

private:
    const SearchGraph& g_;
    std::vector<double> dist_;
    std::vector<uint32_t> via_;    // the arc's edge a vertex was reached by
    std::vector<uint32_t> stamp_;  // dist_ and via_ hold this run's values where stamp_ is run_
    uint32_t run_ = 0, source_ = 0;
};

}  // namespace netplan
