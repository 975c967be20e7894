#include "maps/map_labels.h"

#include "inputs/utf8.h"

#include <cstring>

namespace netplan {
namespace {

constexpr double kGlyphWidth = 0.62;  // em; DejaVu Sans averages about 0.6 on names
constexpr double kAscent = 0.80, kDescent = 0.25, kGap = 3.0;

struct Side {
    double x, y;
    const char* anchor;
};

// The four sides in the order they are tried: beside the marker first, where names read best.
void sides(const LabelWish& w, Side out[4]) {
    const double mid = w.y + 0.35 * w.font_size;  // the baseline that centres the text on the marker
    out[0] = {w.x + w.r + kGap, mid, "start"};
    out[1] = {w.x - w.r - kGap, mid, "end"};
    out[2] = {w.x, w.y - w.r - kGap - kDescent * w.font_size, "middle"};
    out[3] = {w.x, w.y + w.r + kGap + kAscent * w.font_size, "middle"};
}

}  // namespace

Box text_box(double x, double y, const char* anchor, const std::string& text, double font_size) {
    const double w = kGlyphWidth * font_size * static_cast<double>(utf8_length(text));
    const double x0 = std::strcmp(anchor, "end") == 0      ? x - w
                      : std::strcmp(anchor, "middle") == 0 ? x - w / 2
                                                           : x;
    return {x0, y - kAscent * font_size, x0 + w, y + kDescent * font_size};
}

std::vector<PlacedLabel> place_labels(const std::vector<LabelWish>& wishes,
                                      const std::vector<Box>& obstacles, const Box& bounds) {
    std::vector<PlacedLabel> placed;
    std::vector<Box> taken;
    for (size_t i = 0; i < wishes.size(); ++i) {
        const LabelWish& w = wishes[i];
        Side s[4];
        sides(w, s);
        Box b[4];
        int chosen = -1, fallback = -1;
        for (int k = 0; k < 4 && chosen < 0; ++k) {
            b[k] = text_box(s[k].x, s[k].y, s[k].anchor, w.text, w.font_size);
            if (!b[k].inside(bounds)) continue;
            if (fallback < 0) fallback = k;
            bool free = true;
            for (const Box& t : taken) free = free && !b[k].overlaps(t);
            for (const Box& o : obstacles) free = free && !b[k].overlaps(o);
            if (free) chosen = k;
        }
        if (chosen < 0 && w.required) chosen = fallback < 0 ? 0 : fallback;
        if (chosen < 0) continue;
        placed.push_back({s[chosen].x, s[chosen].y, s[chosen].anchor, i});
        taken.push_back(b[chosen]);
        taken.push_back({w.x - w.r, w.y - w.r, w.x + w.r, w.y + w.r});  // later labels keep off it
    }
    return placed;
}

}  // namespace netplan
