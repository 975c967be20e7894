#include "candidates/make_candidates.h"

#include "candidates/delaunay_edges.h"
#include "candidates/local_projection.h"
#include "candidates/nearest_neighbours.h"
#include "candidates/parallel.h"
#include "base/geodesic.h"

#include <algorithm>
#include <functional>
#include <future>
#include <unordered_map>
#include <unordered_set>

namespace netplan {

namespace {

using Pair = std::pair<uint32_t, uint32_t>;

// Each pair as one 64-bit key (first end high), so that sorting and removing repeats is cheap.
uint64_t key(uint32_t a, uint32_t b) { return uint64_t(a) << 32 | b; }

// Pairs as keys, sorted, each once.
std::vector<uint64_t> sorted_keys(std::vector<Pair>&& pairs, unsigned threads) {
    std::vector<uint64_t> keys(pairs.size());
    parallel_for(pairs.size(), threads, [&](size_t begin, size_t end) {
        for (size_t e = begin; e < end; ++e) keys[e] = key(pairs[e].first, pairs[e].second);
    });
    pairs = {};
    parallel_sort(keys, std::less<uint64_t>(), threads);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

constexpr double kNotMeasured = -1.0;  // no geodesic length is negative

// km[e] = the geodesic length of keys[e] in km, for each e that is kNotMeasured.
void measure(const Points& p, const std::vector<uint64_t>& keys, std::vector<double>& km, unsigned threads) {
    parallel_for(keys.size(), threads, [&](size_t begin, size_t end) {
        for (size_t e = begin; e < end; ++e) {
            if (km[e] != kNotMeasured) continue;
            const uint32_t i = uint32_t(keys[e] >> 32), j = uint32_t(keys[e]);
            km[e] = geodesic_m(p.lon[i], p.lat[i], p.lon[j], p.lat[j]) / 1000.0;
        }
    });
}

}  // namespace

Links make_candidates(const Points& p, const Links& built, const CandidateOptions& o) {
    const uint32_t n = static_cast<uint32_t>(p.lon.size());
    const unsigned threads = threads_for(n, o.threads);

    // The triangulation is CGAL's, on one thread: beside it the other threads find, sort and
    // measure the nearest pairs; then the Delaunay pairs are merged in and the rest measured. A
    // pair's length is computed from its two ends in key order, so it is the same either way.
    const unsigned side = std::max(1u, threads - 1);
    auto triangulate = [&] { return delaunay_edges(project_locally(p.lon, p.lat, side), side); };
    std::future<std::vector<Pair>> later;
    if (threads >= 2) later = std::async(std::launch::async, triangulate);
    const std::vector<uint64_t> near = sorted_keys(nearest_pairs(p.lon, p.lat, o.neighbours, side), side);
    std::vector<double> near_km(near.size(), kNotMeasured);
    measure(p, near, near_km, side);
    const std::vector<uint64_t> tri = sorted_keys(threads >= 2 ? later.get() : triangulate(), threads);

    std::vector<uint64_t> keys;
    std::vector<double> km;
    keys.reserve(near.size() + tri.size());
    km.reserve(near.size() + tri.size());
    for (size_t a = 0, b = 0; a < near.size() || b < tri.size();) {
        if (b == tri.size() || (a < near.size() && near[a] <= tri[b])) {
            if (b < tri.size() && near[a] == tri[b]) ++b;
            keys.push_back(near[a]);
            km.push_back(near_km[a++]);
        } else {
            keys.push_back(tri[b++]);
            km.push_back(kNotMeasured);
        }
    }
    measure(p, keys, km, threads);

    // Pairs that a built link joins already (in either direction) are no candidates.
    std::unordered_set<uint64_t> joined;
    if (built.size() > 0) {
        std::unordered_map<int, uint32_t> at;
        for (int i = 0; i < p.size(); ++i) at.emplace(p.id[i], static_cast<uint32_t>(i));
        for (int l = 0; l < built.size(); ++l) {
            const uint32_t a = at.at(built.a[l]), b = at.at(built.b[l]);
            joined.insert(key(std::min(a, b), std::max(a, b)));
        }
    }

    // The rows kept, in key order: each slice counts its own, then writes them from its offset.
    auto kept = [&](size_t e) { return km[e] <= o.max_km && (joined.empty() || !joined.count(keys[e])); };
    const size_t m = keys.size(), slices = std::max(1u, threads), step = (m + slices - 1) / slices;
    std::vector<size_t> from(slices + 1, 0);
    parallel_tasks(slices, [&](size_t s) {
        for (size_t e = s * step; e < std::min(m, (s + 1) * step); ++e) from[s + 1] += kept(e);
    });
    for (size_t s = 0; s < slices; ++s) from[s + 1] += from[s];
    Links out;
    out.a.resize(from[slices]);
    out.b.resize(from[slices]);
    out.cost.resize(from[slices]);
    parallel_tasks(slices, [&](size_t s) {
        size_t r = from[s];
        for (size_t e = s * step; e < std::min(m, (s + 1) * step); ++e) {
            if (!kept(e)) continue;
            out.a[r] = p.id[keys[e] >> 32];
            out.b[r] = p.id[uint32_t(keys[e])];
            out.cost[r++] = o.cost_fixed + o.cost_per_km * km[e];
        }
    });
    return out;
}

}  // namespace netplan
