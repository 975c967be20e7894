// map_labels.h -- where the map's place names go: beside their marker, never over one another.
#pragma once

#include <string>
#include <vector>

namespace netplan {

struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

struct LabelWish {
    double x, y, r;  // the marker's centre and half size
    std::string text;
    double font_size;
    bool required;   // placed even where it must overlap; otherwise left out when it cannot fit
};

struct PlacedLabel {
    double x, y;         // the text's anchor point, on its baseline
    const char* anchor;  // the SVG text-anchor: start, end or middle
    size_t wish;         // its index in the wishes
};

// The text's box, from its font size and its number of characters (an average glyph width, which
// errs on the wide side for the fonts the map names).
Box text_box(double x, double y, const char* anchor, const std::string& text, double font_size);

// Takes the wishes in order and puts each label on the first side of its marker (right, left,
// above, below) where its box stays within `bounds` and meets neither a label already placed nor a
// box of `obstacles` (the markers that must stay visible), nor the marker of a label placed before.
// Every side keeps a gap to the label's own marker, so that marker may be among the obstacles.
// A required label that fits nowhere goes on the first side within bounds, or on the right.
std::vector<PlacedLabel> place_labels(const std::vector<LabelWish>& wishes,
                                      const std::vector<Box>& obstacles, const Box& bounds);

}  // namespace netplan
