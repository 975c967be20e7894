#include "candidates/make_candidates.h"

#include "candidates/delaunay_edges.h"
#include "candidates/local_projection.h"
#include "candidates/nearest_neighbours.h"
#include "candidates/parallel.h"
#include "geodesy/geodesic.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace netplan {

Links make_candidates(const Points& p, const Links& built, const CandidateOptions& o) {
    using Pair = std::pair<uint32_t, uint32_t>;
    // Each pair as one 64-bit key (first end high), so that sorting and removing repeats is cheap.
    std::vector<uint64_t> keys;
    {
        auto add = [&keys](const std::vector<Pair>& v) {
            for (const Pair& e : v) keys.push_back(uint64_t(e.first) << 32 | e.second);
        };
        const std::vector<Pair> tri = delaunay_edges(project_locally(p.lon, p.lat));
        keys.reserve(tri.size() + static_cast<size_t>(std::max(o.neighbours, 0)) * p.lon.size());
        add(tri);
        add(nearest_pairs(p.lon, p.lat, o.neighbours));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<Pair> pairs(keys.size());
    for (size_t e = 0; e < keys.size(); ++e) pairs[e] = {uint32_t(keys[e] >> 32), uint32_t(keys[e])};
    keys.clear();
    keys.shrink_to_fit();

    // Pairs that a built link joins already (in either direction) are no candidates.
    if (built.size() > 0) {
        std::unordered_map<int, uint32_t> at;
        for (int i = 0; i < p.size(); ++i) at.emplace(p.id[i], static_cast<uint32_t>(i));
        std::unordered_set<uint64_t> joined;
        for (int l = 0; l < built.size(); ++l) {
            const uint32_t a = at.at(built.a[l]), b = at.at(built.b[l]);
            joined.insert(uint64_t(std::min(a, b)) << 32 | std::max(a, b));
        }
        std::erase_if(pairs, [&](const Pair& e) { return joined.count(uint64_t(e.first) << 32 | e.second); });
    }

    std::vector<double> km(pairs.size());
    parallel_for(pairs.size(), [&](size_t begin, size_t end) {
        for (size_t e = begin; e < end; ++e) {
            const uint32_t i = pairs[e].first, j = pairs[e].second;
            km[e] = geodesic_m(p.lon[i], p.lat[i], p.lon[j], p.lat[j]) / 1000.0;
        }
    });

    Links out;
    out.a.reserve(pairs.size());
    out.b.reserve(pairs.size());
    out.cost.reserve(pairs.size());
    for (size_t e = 0; e < pairs.size(); ++e) {
        if (!(km[e] <= o.max_km)) continue;
        out.add(p.id[pairs[e].first], p.id[pairs[e].second], o.cost_fixed + o.cost_per_km * km[e]);
    }
    return out;
}

}  // namespace netplan
