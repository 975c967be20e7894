#include "failures/plane_sums.h"

#include <algorithm>

namespace netplan::failures {

int PlaneCounter::ask(int x0, int x1, int y0, int y1) {
    rects_.push_back({x0, x1, y0, y1});
    return static_cast<int>(rects_.size()) - 1;
}

std::vector<PlaneSums> PlaneCounter::answer() {
    if (!sorted_) {
        std::sort(points_.begin(), points_.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
        sorted_ = true;
    }
    // A rectangle is the points with x < x1 less those with x < x0, each within [y0, y1).
    struct Event {
        int x, rect;
        bool minus;
    };
    std::vector<Event> events;
    events.reserve(2 * rects_.size());
    for (int r = 0; r < static_cast<int>(rects_.size()); ++r) {
        if (rects_[r].x0 >= rects_[r].x1 || rects_[r].y0 >= rects_[r].y1) continue;
        events.push_back({rects_[r].x0, r, true});
        events.push_back({rects_[r].x1, r, false});
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.x < b.x; });
    std::vector<PlaneSums> tree(static_cast<size_t>(size_) + 1), out(rects_.size());
    const auto below = [&](int y) {  // the points added so far with y' < y
        PlaneSums s;
        for (; y > 0; y -= y & -y) s += tree[y];
        return s;
    };
    size_t next = 0;
    for (const Event& e : events) {
        for (; next < points_.size() && points_[next].x < e.x; ++next)
            for (int y = points_[next].y + 1; y <= size_; y += y & -y) tree[y] += points_[next].w;
        PlaneSums s = below(rects_[e.rect].y1);
        s -= below(rects_[e.rect].y0);
        if (e.minus) out[e.rect] -= s;
        else out[e.rect] += s;
    }
    rects_.clear();
    return out;
}

}  // namespace netplan::failures
