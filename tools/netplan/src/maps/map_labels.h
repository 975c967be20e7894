// map_labels.h -- where the map's place names go: beside their marker, only where they fit, never
// over another label, a marker or a link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace netplan {

struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    // Whether the segment (ax, ay)-(bx, by) passes through the box (Liang-Barsky clipping).
    bool crossed_by(double ax, double ay, double bx, double by) const;
};

// What a label must keep clear of, bucketed in square cells so that a test looks only at what lies
// near it: boxes (markers, labels already placed) and segments (links).
class Obstacles {
public:
    explicit Obstacles(double cell = 24) : cell_(cell) {}
    void add_box(const Box& b, bool minor = false);  // minor: a marker a last-resort name may cover
    void add_segment(double ax, double ay, double bx, double by);
    bool hit(const Box& b, bool strict = true) const;  // strict false: only names and major markers count

private:
    struct Item {
        Box box;
        bool segment;  // the box's corners (x0, y0) and (x1, y1) are the segment's ends
        bool minor;    // a segment or a minor marker: ignored by a test that is not strict
    };
    template <class F>
    void cells(const Box& b, F&& f) const;
    double cell_;
    std::vector<Item> items_;
    std::unordered_map<int64_t, std::vector<int>> grid_;
};

struct LabelWish {
    double x, y, r;  // the marker's centre and half size
    std::string text;
    double font_size;
    bool stand_off = false;  // may also go one font size further out when nothing closer is free
};

struct PlacedLabel {
    double x, y;         // the text's anchor point, on its baseline
    const char* anchor;  // the SVG text-anchor: start, end or middle
    size_t wish;         // its index in the wishes
    bool leader;         // set well off its marker: draw a leader line to it
    Box box;             // the text's box
};

// The text's box, from its font size and its number of characters (an average glyph width, which
// errs on the wide side for the fonts the map names).
Box text_box(double x, double y, const char* anchor, const std::string& text, double font_size);

// Takes the wishes in order (the most important first) and puts each label on the first of eight
// places around its marker (right, left, above, below, then the corners; for a wish that may stand off, the same eight one and
// then three font sizes further out, the last with a leader line, and at last all of those again
// where the name may cross links and minor markers but no other marker or name) whose box stays within
// `bounds` and hits nothing in `obstacles`; each label placed becomes an obstacle for the next. A
// label centred above or below its marker may slide sideways to stay within bounds. A wish with
// no free place gets no label. Every place keeps a gap to the label's own marker, so that
// marker may be among the obstacles.
// At most `max_labels` are placed.
std::vector<PlacedLabel> place_labels(const std::vector<LabelWish>& wishes, Obstacles& obstacles,
                                      const Box& bounds, size_t max_labels = SIZE_MAX);

}  // namespace netplan
