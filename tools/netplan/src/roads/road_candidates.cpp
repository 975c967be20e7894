#include "roads/road_candidates.h"

#include "candidates/parallel.h"
#include "roads/node_crossings.h"
#include "roads/road_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace netplan {

namespace {

// A shortest path found by one site's search, to be kept once per pair.
struct Found {
    uint32_t lo, hi;
    bool from_hi;       // found by the search of the pair's second site
    uint32_t slice;     // the slice of sites whose searches found it
    size_t at, length;  // its pieces in that slice's list, from lo to hi
    bool operator<(const Found& o) const { return std::tie(lo, hi, from_hi) < std::tie(o.lo, o.hi, o.from_hi); }
};

uint64_t key(uint32_t a, uint32_t b) { return uint64_t(std::min(a, b)) << 32 | std::max(a, b); }

void fill_report(RoadReport& rep, const RoadGraph& g, const SiteSnaps& s, const Points& p, double stub_cost_per_m) {
    rep.vertices = g.vertices();
    rep.pieces = g.pieces();
    rep.road_km = 0;
    for (double m : g.metres) rep.road_km += m / 1000;
    std::vector<uint32_t> part = road_parts(g, rep.parts);
    std::vector<uint32_t> sites_on(rep.parts, 0), hubs_on(rep.parts, 0);
    for (size_t i = 0; i < s.vertex.size(); ++i) ++sites_on[part[s.vertex[i]]], hubs_on[part[s.vertex[i]]] += p.sup[i] == 1;
    const bool hubs = std::any_of(hubs_on.begin(), hubs_on.end(), [](uint32_t h) { return h > 0; });
    rep.site_parts = uint32_t(std::count_if(sites_on.begin(), sites_on.end(), [](uint32_t c) { return c > 0; }));
    const uint32_t main = uint32_t(std::max_element(sites_on.begin(), sites_on.end()) - sites_on.begin());
    std::vector<uint32_t> seen(g.vertices(), 0);
    for (size_t i = 0; i < s.vertex.size(); ++i) {
        if (part[s.vertex[i]] != main) rep.off_main.push_back(p.id[i]);
        if (hubs && hubs_on[part[s.vertex[i]]] == 0) rep.no_hub.push_back(p.id[i]);
        if (seen[s.vertex[i]]++ == 1) rep.shared_positions += 2;
        else if (seen[s.vertex[i]] > 2) ++rep.shared_positions;
        rep.stub_m += s.stub_m[i];
        if (s.stub_m[i] > rep.longest_stub_m || i == 0) rep.longest_stub_m = s.stub_m[i], rep.longest_stub_id = p.id[i];
    }
    rep.stub_cost = rep.stub_m * stub_cost_per_m;
}

}  // namespace

RoadGraph read_road_graph(const RoadOptions& r, long long max_features, RoadReport& report) {
    const TrenchCosts costs = r.trench_costs.empty() ? default_trench_costs() : read_trench_costs(r.trench_costs);
    RoadLines lines = read_road_lines(r, costs, max_features);
    if (r.node_crossings) node_crossings(lines, max_features);
    report.lines = lines.size();
    for (const auto& [c, n] : lines.left_out) report.left_out += n;
    report.left_out_by_class = lines.left_out;
    std::stable_sort(report.left_out_by_class.begin(), report.left_out_by_class.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return build_road_graph(lines);
}

RoadCandidates make_road_candidates(const Points& p, const Links& built, RoadGraph roads, const RoadOptions& r,
                                    const CandidateOptions& c, const std::string& points_place) {
    RoadCandidates out;
    out.graph = std::move(roads);
    RoadGraph& g = out.graph;
    const unsigned threads = threads_for(size_t(p.size()) * 64, c.threads);
    out.snaps = snap_sites(g, p, r.max_stub_m, points_place, r.file, threads);
    fill_report(out.report, g, out.snaps, p, r.stub_cost_per_m);
    const SearchGraph sg(g, out.snaps);
    const uint32_t n = sg.sites();

    // Each site's partners after it: the pairs whose regions touch, by their first site.
    const std::vector<std::pair<uint32_t, uint32_t>> touching = touching_regions(sg, nearest_sites(sg));
    out.report.touching = touching.size();
    std::vector<size_t> first(size_t(n) + 1, 0);
    for (const auto& t : touching) ++first[t.first + 1];
    for (uint32_t i = 0; i < n; ++i) first[i + 1] += first[i];

    // The searches, in contiguous slices of sites, each slice with its own search and lists.
    const size_t slices = std::max<size_t>(1, std::min<size_t>(threads, n));
    std::vector<std::vector<Found>> found(slices);
    std::vector<std::vector<uint32_t>> pieces(slices);
    parallel_tasks(slices, [&](size_t k) {
        SiteSearch search(sg);
        std::vector<uint32_t> wanted, path;
        for (uint32_t s = uint32_t(n * k / slices); s < uint32_t(n * (k + 1) / slices); ++s) {
            wanted.clear();
            for (size_t q = first[s]; q < first[s + 1]; ++q) wanted.push_back(touching[q].second);
            search.run(s, c.neighbours, wanted, [&](uint32_t t, double) {
                search.path(t, path);
                const bool from_hi = t < s;
                if (from_hi) std::reverse(path.begin(), path.end());
                found[k].push_back({std::min(s, t), std::max(s, t), from_hi, uint32_t(k), pieces[k].size(), path.size()});
                pieces[k].insert(pieces[k].end(), path.begin(), path.end());
            });
        }
    });
    std::vector<Found> all;
    for (auto& f : found) all.insert(all.end(), f.begin(), f.end()), f = {};
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end(), [](const Found& a, const Found& b) { return a.lo == b.lo && a.hi == b.hi; }),
              all.end());

    std::unordered_set<uint64_t> joined;
    if (built.size() > 0) {
        std::unordered_map<int, uint32_t> at;
        for (int i = 0; i < p.size(); ++i) at.emplace(p.id[i], uint32_t(i));
        for (int l = 0; l < built.size(); ++l) joined.insert(key(at.at(built.a[l]), at.at(built.b[l])));
    }
    std::vector<double> lon, lat;
    for (const Found& f : all) {
        if (!joined.empty() && joined.count(key(f.lo, f.hi))) continue;
        const uint32_t* path = pieces[f.slice].data() + f.at;
        double cost = c.cost_fixed, metres = 0;
        for (size_t q = 0; q < f.length; ++q) cost += g.cost[path[q]], metres += g.metres[path[q]];
        if (!((metres + out.snaps.stub_m[f.lo] + out.snaps.stub_m[f.hi]) / 1000 <= c.max_km)) continue;
        const int row = out.links.size();
        out.links.add(p.id[f.lo], p.id[f.hi], cost);
        out.road_m.push_back(metres);
        out.path.insert(out.path.end(), path, path + f.length);
        out.path_start.push_back(out.path.size());
        LinkLine line = road_link_line(g, out.snaps, p, f.lo, f.hi, path, f.length, lon, lat);
        if (!line.lon.empty()) line.link = row, out.lines.try_emplace(LinkKey(p.id[f.lo], p.id[f.hi], cost), std::move(line));
    }
    return out;
}

LinkLine road_link_line(const RoadGraph& g, const SiteSnaps& snaps, const Points& p, uint32_t lo, uint32_t hi,
                        const uint32_t* path, size_t length, std::vector<double>& lon, std::vector<double>& lat) {
    // The line: the first site's road position, the road vertices along the path, the second's.
    lon.clear(), lat.clear();
    auto add = [&](uint32_t v) {
        if (lon.empty() || lon.back() != g.lon[v] || lat.back() != g.lat[v]) lon.push_back(g.lon[v]), lat.push_back(g.lat[v]);
    };
    uint32_t v = snaps.vertex[lo];
    add(v);
    for (size_t q = 0; q < length; ++q) add(v = g.from[path[q]] == v ? g.to[path[q]] : g.from[path[q]]);
    const auto at_end = [&](size_t site, size_t k) { return lon[k] == p.lon[site] && lat[k] == p.lat[site]; };
    const size_t b = at_end(lo, 0) ? 1 : 0;
    const size_t e = lon.size() > b && at_end(hi, lon.size() - 1) ? lon.size() - 1 : lon.size();
    LinkLine line{p.id[lo], 0, false, {}, {}};
    if (e > b)
        line.lon.assign(lon.begin() + b, lon.begin() + e), line.lat.assign(lat.begin() + b, lat.begin() + e);
    return line;
}

std::vector<std::string> road_report_lines(const RoadReport& r) {
    char a[512], b[512];
    std::string classes;
    for (size_t k = 0; k < r.left_out_by_class.size() && k < 5; ++k)
        classes += (k ? ", " : ": ") + (r.left_out_by_class[k].first.empty() ? "no class" : r.left_out_by_class[k].first) +
                   " " + std::to_string(r.left_out_by_class[k].second);
    if (r.left_out_by_class.size() > 5) classes += ", ...";
    std::snprintf(a, sizeof a, "%zu road lines (%lld features of classes not dug left out%s): %zu vertices, %zu pieces, "
                  "%.1f km in %u part%s, sites on %u",
                  r.lines, r.left_out, classes.c_str(), r.vertices, r.pieces, r.road_km, r.parts, r.parts == 1 ? "" : "s",
                  r.site_parts);
    std::snprintf(b, sizeof b, "stubs %.3f km costing %.0f, longest %.1f m (point %d); %d sites share a road "
                  "position; %zu pairs of touching regions", r.stub_m / 1000, r.stub_cost, r.longest_stub_m,
                  r.longest_stub_id, r.shared_positions, r.touching);
    return {a, b};
}

namespace {

std::string first_ids(const std::vector<int>& ids) {
    std::string s;
    for (size_t i = 0; i < ids.size() && i < 5; ++i) s += (i ? ", " : "") + std::to_string(ids[i]);
    return s + (ids.size() > 5 ? ", ..." : "");
}

}  // namespace

std::vector<std::string> road_warnings(const RoadReport& r, const std::string& roads_file) {
    std::vector<std::string> w;
    if (!r.off_main.empty())
        w.push_back(roads_file + ": " + std::to_string(r.off_main.size()) + " sites join parts of the road graph that "
                    "no road joins to the part most sites are on, so no candidate reaches them from there (points " +
                    first_ids(r.off_main) + ")");
    if (!r.no_hub.empty())
        w.push_back(roads_file + ": " + std::to_string(r.no_hub.size()) + " sites join parts of the road graph that "
                    "hold no hub (points " + first_ids(r.no_hub) + ")");
    return w;
}

}  // namespace netplan
