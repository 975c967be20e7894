#include "roads/road_search.h"

#include <algorithm>
#include <limits>
#include <queue>

namespace netplan {

namespace {

using Entry = std::pair<double, uint32_t>;  // cost, vertex: the heap takes the least, then the smaller vertex
using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;

}  // namespace

SearchGraph::SearchGraph(const RoadGraph& g, const SiteSnaps& s, const std::vector<bool>* left_out)
    : g_(g), s_(s), nv_(uint32_t(g.vertices())), np_(uint32_t(g.pieces())) {
    const uint32_t n = vertices();
    auto kept = [&](uint32_t e) { return !left_out || !(*left_out)[e]; };
    start_.assign(size_t(n) + 1, 0);
    for (uint32_t e = 0; e < np_; ++e)
        if (kept(e)) ++start_[g.from[e] + 1], ++start_[g.to[e] + 1];
    for (uint32_t i = 0; i < sites(); ++i) ++start_[s.vertex[i] + 1], ++start_[nv_ + i + 1];
    for (uint32_t x = 0; x < n; ++x) start_[x + 1] += start_[x];
    head_.resize(start_[n]), edge_.resize(start_[n]);
    std::vector<uint32_t> at(start_.begin(), start_.end() - 1);
    auto arc = [&](uint32_t x, uint32_t y, uint32_t e) { head_[at[x]] = y, edge_[at[x]++] = e; };
    for (uint32_t e = 0; e < np_; ++e)
        if (kept(e)) arc(g.from[e], g.to[e], e), arc(g.to[e], g.from[e], e);
    for (uint32_t i = 0; i < sites(); ++i) arc(s.vertex[i], nv_ + i, np_ + i), arc(nv_ + i, s.vertex[i], np_ + i);
}

uint32_t SearchGraph::other_end(uint32_t e, uint32_t x) const {
    if (e < np_) return g_.from[e] == x ? g_.to[e] : g_.from[e];
    const uint32_t i = e - np_;
    return x == nv_ + i ? s_.vertex[i] : nv_ + i;
}

Regions regions(const SearchGraph& g) {
    const uint32_t n = g.vertices();
    Regions out;
    std::vector<double>& dist = out.dist;
    std::vector<uint32_t>& site = out.site;
    dist.assign(n, std::numeric_limits<double>::infinity());
    site.assign(n, kNoSite);
    out.via.assign(n, UINT32_MAX);
    Heap heap;
    // A road vertex where sites join is their first site's, at cost 0 (the stubs cost nothing).
    for (uint32_t i = 0; i < g.sites(); ++i) {
        const uint32_t v = g.site_vertex(i), r = g.other_end(g.roads().pieces() + i, v);
        dist[v] = 0, site[v] = i;
        if (site[r] == kNoSite) dist[r] = 0, site[r] = i, out.via[r] = g.roads().pieces() + i, heap.push({0.0, r});
    }
    std::vector<bool> done(n, false);
    while (!heap.empty()) {
        const auto [d, x] = heap.top();
        heap.pop();
        if (done[x] || d > dist[x]) continue;
        done[x] = true;
        for (uint32_t a = g.first_arc(x); a < g.first_arc(x + 1); ++a) {
            const uint32_t y = g.head(a);
            if (done[y] || g.is_site(y)) continue;
            const double e = d + g.cost(g.edge(a));
            // Ties go to the smaller site; costs are positive, so every tie is seen before y is settled.
            if (e < dist[y] || (e == dist[y] && site[x] < site[y])) {
                if (e < dist[y]) heap.push({e, y});
                dist[y] = e, site[y] = site[x], out.via[y] = g.edge(a);
            }
        }
    }
    return out;
}

std::vector<std::pair<uint32_t, uint32_t>> touching_regions(const SearchGraph& g, const std::vector<uint32_t>& nearest) {
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    const RoadGraph& r = g.roads();
    auto add = [&](uint32_t s, uint32_t t) {
        if (s != t && s != kNoSite && t != kNoSite) pairs.emplace_back(std::min(s, t), std::max(s, t));
    };
    for (size_t e = 0; e < r.pieces(); ++e) add(nearest[r.from[e]], nearest[r.to[e]]);
    for (uint32_t i = 0; i < g.sites(); ++i) add(i, nearest[g.other_end(uint32_t(r.pieces()) + i, g.site_vertex(i))]);
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

SiteSearch::SiteSearch(const SearchGraph& g)
    : g_(g), dist_(g.vertices()), via_(g.vertices()), stamp_(g.vertices(), 0) {}

void SiteSearch::run(uint32_t s, int k, const std::vector<uint32_t>& wanted,
                     const std::function<void(uint32_t, double)>& found) {
    if (++run_ == 0) std::fill(stamp_.begin(), stamp_.end(), 0), run_ = 1;
    source_ = s;
    const uint32_t from = g_.site_vertex(s);
    stamp_[from] = run_, dist_[from] = 0, via_[from] = UINT32_MAX;
    Heap heap;
    heap.push({0.0, from});
    int nearest = 0;
    size_t missing = wanted.size();
    while (!heap.empty() && (nearest < k || missing > 0)) {
        const auto [d, x] = heap.top();
        heap.pop();
        if (d > dist_[x]) continue;  // settled at a lower cost already
        if (x != from && g_.is_site(x)) {
            const uint32_t t = x - g_.site_vertex(0);
            const bool want = std::binary_search(wanted.begin(), wanted.end(), t);
            if (want) --missing;
            if (want || nearest < k) found(t, d);
            ++nearest;
            continue;  // a site's vertex leads nowhere but back to its road
        }
        for (uint32_t a = g_.first_arc(x); a < g_.first_arc(x + 1); ++a) {
            const uint32_t y = g_.head(a);
            const double e = d + g_.cost(g_.edge(a));
            if (stamp_[y] != run_ || e < dist_[y]) {
                stamp_[y] = run_, dist_[y] = e, via_[y] = g_.edge(a);
                heap.push({e, y});
            }
        }
    }
}

void SiteSearch::path(uint32_t t, std::vector<uint32_t>& pieces) const {
    pieces.clear();
    const uint32_t from = g_.site_vertex(source_);
    for (uint32_t x = g_.site_vertex(t); x != from;) {
        const uint32_t e = via_[x];
        if (g_.is_piece(e)) pieces.push_back(e);
        x = g_.other_end(e, x);
    }
    std::reverse(pieces.begin(), pieces.end());
}

}  // namespace netplan
