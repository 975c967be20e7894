#include "maps/map_labels.h"

#include "base/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace netplan {
namespace {

constexpr double kGlyphWidth = 0.62;  // em; DejaVu Sans averages about 0.6 on names
constexpr double kAscent = 0.80, kDescent = 0.25, kGap = 3.0;
constexpr int64_t kMaxCellsPerItem = 4096;  // a longer segment is tested wherever it is near

struct Place {
    double x, y;
    const char* anchor;
};

// The eight places in the order they are tried: beside the marker first, where names read best.
void places(const LabelWish& w, double gap, Place out[8]) {
    const double mid = w.y + 0.35 * w.font_size;  // the baseline that centres the text on the marker
    const double above = w.y - w.r - gap - kDescent * w.font_size;
    const double below = w.y + w.r + gap + kAscent * w.font_size;
    out[0] = {w.x + w.r + gap, mid, "start"};
    out[1] = {w.x - w.r - gap, mid, "end"};
    out[2] = {w.x, above, "middle"};
    out[3] = {w.x, below, "middle"};
    out[4] = {w.x + w.r, above, "start"};
    out[5] = {w.x + w.r, below, "start"};
    out[6] = {w.x - w.r, above, "end"};
    out[7] = {w.x - w.r, below, "end"};
}

}  // namespace

bool Box::crossed_by(double ax, double ay, double bx, double by) const {
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

template <class F>
void Obstacles::cells(const Box& b, F&& f) const {
    const int64_t i0 = static_cast<int64_t>(std::floor(b.x0 / cell_)), i1 = static_cast<int64_t>(std::floor(b.x1 / cell_));
    const int64_t j0 = static_cast<int64_t>(std::floor(b.y0 / cell_)), j1 = static_cast<int64_t>(std::floor(b.y1 / cell_));
    for (int64_t i = i0; i <= i1; ++i)
        for (int64_t j = j0; j <= j1; ++j) f((i << 32) ^ (j & 0xffffffff));
}

void Obstacles::add_box(const Box& b, bool minor) {
    items_.push_back({b, false, minor});
    const int k = static_cast<int>(items_.size()) - 1;
    cells(b, [&](int64_t c) { grid_[c].push_back(k); });
}

void Obstacles::add_segment(double ax, double ay, double bx, double by) {
    const Box around{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    items_.push_back({{ax, ay, bx, by}, true, true});
    const int k = static_cast<int>(items_.size()) - 1;
    const double span = (around.x1 - around.x0) / cell_ + (around.y1 - around.y0) / cell_;
    if (span > kMaxCellsPerItem) {
        grid_[INT64_MIN].push_back(k);  // tested by every query
        return;
    }
    // Only the cells the segment passes through (its box's cells that it crosses).
    cells(around, [&](int64_t c) {
        const double i = static_cast<double>(c >> 32), j = static_cast<double>(static_cast<int32_t>(c & 0xffffffff));
        const Box cell{i * cell_, j * cell_, (i + 1) * cell_, (j + 1) * cell_};
        if (cell.crossed_by(ax, ay, bx, by)) grid_[c].push_back(k);
    });
}

bool Obstacles::hit(const Box& b, bool strict) const {
    auto test = [&](int k) {
        const Item& it = items_[k];
        if (it.minor && !strict) return false;
        return it.segment ? b.crossed_by(it.box.x0, it.box.y0, it.box.x1, it.box.y1) : b.overlaps(it.box);
    };
    bool found = false;
    if (auto far = grid_.find(INT64_MIN); far != grid_.end())
        for (int k : far->second) found = found || test(k);
    cells(b, [&](int64_t c) {
        if (found) return;
        if (auto it = grid_.find(c); it != grid_.end())
            for (int k : it->second)
                if (test(k)) {
                    found = true;
                    return;
                }
    });
    return found;
}

Box text_box(double x, double y, const char* anchor, const std::string& text, double font_size) {
    const double w = kGlyphWidth * font_size * static_cast<double>(utf8_length(text));
    const double x0 = std::strcmp(anchor, "end") == 0      ? x - w
                      : std::strcmp(anchor, "middle") == 0 ? x - w / 2
                                                           : x;
    return {x0, y - kAscent * font_size, x0 + w, y + kDescent * font_size};
}

std::vector<PlacedLabel> place_labels(const std::vector<LabelWish>& wishes, Obstacles& obstacles,
                                      const Box& bounds, size_t max_labels) {
    std::vector<PlacedLabel> placed;
    for (size_t i = 0; i < wishes.size() && placed.size() < max_labels; ++i) {
        const LabelWish& w = wishes[i];
        Place s[24];
        places(w, kGap, s);
        places(w, kGap + w.font_size, s + 8);       // wider rings for the wishes that may stand off,
        places(w, kGap + 3 * w.font_size, s + 16);  // the widest with a leader line to the marker
        for (int k = 0; k < (w.stand_off ? 48 : 8); ++k) {
            Place pl = s[k % 24];
            Box b = text_box(pl.x, pl.y, pl.anchor, w.text, w.font_size);
            // A centred label near the edge slides along it, as long as it stays over its marker.
            const double slide = b.x0 < bounds.x0 ? bounds.x0 - b.x0 : b.x1 > bounds.x1 ? bounds.x1 - b.x1 : 0;
            if (std::strcmp(pl.anchor, "middle") == 0 && std::fabs(slide) < (b.x1 - b.x0) / 2)
                pl.x += slide, b.x0 += slide, b.x1 += slide;
            if (!b.inside(bounds) || obstacles.hit(b, k < 24)) continue;
            placed.push_back({pl.x, pl.y, pl.anchor, i, k % 24 >= 16, b});
            obstacles.add_box(b);
            break;
        }
    }
    return placed;
}

}  // namespace netplan
