#include "candidates/nearest_neighbours.h"

#include "candidates/parallel.h"

#include <GeographicLib/Geocentric.hpp>
#include <nanoflann.hpp>

#include <algorithm>

namespace netplan {

namespace {

// The points' Earth-centred coordinates, x y z of each point in turn, as nanoflann reads them.
struct Cloud {
    std::vector<double> xyz;
    size_t kdtree_get_point_count() const { return xyz.size() / 3; }
    double kdtree_get_pt(size_t i, size_t dim) const { return xyz[3 * i + dim]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const { return false; }
};

using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Cloud>, Cloud, 3, uint32_t>;

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> nearest_pairs(const std::vector<double>& lon,
                                                         const std::vector<double>& lat, int k,
                                                         unsigned threads) {
    const size_t n = lon.size();
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    if (k <= 0 || n < 2) return pairs;
    const size_t want = std::min<size_t>(static_cast<size_t>(k), n - 1);

    Cloud cloud;
    cloud.xyz.resize(3 * n);
    const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
    parallel_for(n, threads, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            earth.Forward(lat[i], lon[i], 0.0, cloud.xyz[3 * i], cloud.xyz[3 * i + 1], cloud.xyz[3 * i + 2]);
    });
    Tree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(16));

    // Slot i * want + r holds point i's r-th nearest other point; each thread fills its own slots.
    // The points are searched in the tree's own order (its leaves' points side by side), which
    // keeps the search's walks in the cache; each point's answer is the same in any order.
    pairs.resize(n * want);
    parallel_for(n, threads, [&](size_t begin, size_t end) {
        std::vector<uint32_t> idx(want + 1);
        std::vector<double> d2(want + 1);
        for (size_t s = begin; s < end; ++s) {
            const size_t i = tree.vAcc[s];
            const size_t got = tree.knnSearch(&cloud.xyz[3 * i], want + 1, idx.data(), d2.data());
            // The point itself is among the results (first, unless others share its place).
            size_t r = 0;
            for (size_t g = 0; g < got && r < want; ++g) {
                const uint32_t j = idx[g];
                if (j == i) continue;
                pairs[i * want + r++] = {std::min<uint32_t>(i, j), std::max<uint32_t>(i, j)};
            }
            for (; r < want; ++r) pairs[i * want + r] = {uint32_t(i), uint32_t(i)};  // never: n - 1 >= want
        }
    });
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](auto& e) { return e.first == e.second; }),
                pairs.end());
    return pairs;
}

}  // namespace netplan
