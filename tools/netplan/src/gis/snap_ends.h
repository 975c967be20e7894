// snap_ends.h -- the point nearest to a place, for link lines whose ends are snapped to points.
#pragma once

#include "inputs/network.h"

#include <memory>

namespace netplan {

class PointSnapper {
public:
    explicit PointSnapper(const Points& p);  // the points must have coordinates
    ~PointSnapper();

    struct Nearest {
        int index = -1;       // position in the points; -1 when there is none
        double metres = 0.0;  // geodesic distance to it
    };
    // The nearest point to (lon, lat) by the straight line through the ellipsoid, and its geodesic
    // distance (the two rank points alike within a snapping distance).
    Nearest nearest(double lon, double lat) const;

private:
    struct Index;
    std::unique_ptr<Index> index_;
    const Points& p_;
};

}  // namespace netplan
