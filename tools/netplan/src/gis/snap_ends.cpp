#include "gis/snap_ends.h"

#include "base/geodesic.h"

#include <GeographicLib/Geocentric.hpp>
#include <nanoflann.hpp>

namespace netplan {

struct PointSnapper::Index {
    std::vector<double> xyz;  // Earth-centred coordinates of each point in turn
    size_t kdtree_get_point_count() const { return xyz.size() / 3; }
    double kdtree_get_pt(size_t i, size_t dim) const { return xyz[3 * i + dim]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const { return false; }
    using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Index>, Index, 3, uint32_t>;
    std::unique_ptr<Tree> tree;
};

PointSnapper::PointSnapper(const Points& p) : index_(std::make_unique<Index>()), p_(p) {
    const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
    index_->xyz.resize(3 * static_cast<size_t>(p.size()));
    for (int i = 0; i < p.size(); ++i)
        earth.Forward(p.lat[i], p.lon[i], 0.0, index_->xyz[3 * i], index_->xyz[3 * i + 1], index_->xyz[3 * i + 2]);
    index_->tree = std::make_unique<Index::Tree>(3, *index_, nanoflann::KDTreeSingleIndexAdaptorParams(16));
}

PointSnapper::~PointSnapper() = default;

PointSnapper::Nearest PointSnapper::nearest(double lon, double lat) const {
    Nearest n;
    if (p_.size() == 0) return n;
    double q[3];
    GeographicLib::Geocentric::WGS84().Forward(lat, lon, 0.0, q[0], q[1], q[2]);
    uint32_t i = 0;
    double d2 = 0;
    if (index_->tree->knnSearch(q, 1, &i, &d2) == 0) return n;
    n.index = static_cast<int>(i);
    n.metres = geodesic_m(lon, lat, p_.lon[i], p_.lat[i]);
    return n;
}

}  // namespace netplan
