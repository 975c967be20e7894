// plane_sums.h -- weighted points of a grid and the sums of their weights over many rectangles,
// answered offline: one sweep along x with a Fenwick tree over y.
#pragma once

#include "failures/volume_units.h"

#include <cstdint>
#include <vector>

namespace netplan::failures {

// What a point weighs: links and demands (with their volume) counted apart.
struct PlaneSums {
    std::int64_t links = 0, demands = 0;
    Units volume = 0;
    PlaneSums& operator+=(const PlaneSums& o) {
        links += o.links, demands += o.demands, volume += o.volume;
        return *this;
    }
    PlaneSums& operator-=(const PlaneSums& o) {
        links -= o.links, demands -= o.demands, volume -= o.volume;
        return *this;
    }
};

class PlaneCounter {
public:
    // Points and rectangles take coordinates 0 .. size-1.
    explicit PlaneCounter(int size) : size_(size) {}
    void add_point(int x, int y, const PlaneSums& w) { points_.push_back({x, y, w}); }
    // The rectangle [x0, x1) x [y0, y1); returns its question number, from 0 since the last answer.
    int ask(int x0, int x1, int y0, int y1);
    int questions() const { return static_cast<int>(rects_.size()); }
    // The sums of all questions asked, by number; forgets the questions, keeps the points.
    // O((points + questions) log) time.
    std::vector<PlaneSums> answer();

private:
    struct Point {
        int x, y;
        PlaneSums w;
    };
    struct Rect {
        int x0, x1, y0, y1;
    };
    int size_;
    bool sorted_ = false;
    std::vector<Point> points_;
    std::vector<Rect> rects_;
};

}  // namespace netplan::failures
