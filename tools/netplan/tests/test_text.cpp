// The map's text: names escaped for XML, UTF-8 checked, labels placed without overlaps, and the
// title's folder name.
#include "maps/folder_name.h"
#include "maps/map_labels.h"
#include "base/utf8.h"
#include "maps/xml_text.h"

#include <gtest/gtest.h>

namespace {

using namespace netplan;

struct TextCase {
    const char* in;
    bool utf8;
    const char* xml;
};

TEST(MapText, EscapesAndReplacesWhatXmlCannotHold) {
    const TextCase cases[] = {
        {"Bad Homburg", true, "Bad Homburg"},
        {"Gie\xC3\x9F" "en", true, "Gie\xC3\x9F" "en"},                 // two-byte sequence kept
        {"A&B <\"C\">", true, "A&amp;B &lt;&quot;C&quot;&gt;"},
        {"tab\there\nline", true, "tab here line"},                   // one line
        {"\xF0\x9F\x97\xBC", true, "\xF0\x9F\x97\xBC"},                 // four bytes, above U+FFFF
        {"\xEF\xBF\xBF", true, "\xEF\xBF\xBD"},                         // U+FFFF
        {"caf\xE9", false, "caf\xEF\xBF\xBD"},                          // a Windows-1252 byte
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                // overlong '/'
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xE2\x82", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                // truncated
        {"\xF4\x90\x80\x80", false,
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},           // above U+10FFFF
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(is_utf8(c.in), c.utf8) << c.in;
        EXPECT_EQ(xml_text(c.in), c.xml) << c.in;
    }
    EXPECT_EQ(utf8_length("Gie\xC3\x9F" "en"), 6u);
}

TEST(MapText, FolderNameIsTheLastComponent) {
    EXPECT_EQ(folder_name("/data/examples/regional/"), "regional");
    EXPECT_EQ(folder_name("/data/examples/regional/./"), "regional");
    EXPECT_EQ(folder_name("/data/x/../regional"), "regional");
    EXPECT_EQ(folder_name("/"), "/");
}

// Crowded markers: every label placed stays in bounds and off the other labels, the markers and the
// links; labels that find no free place are left out, the first wishes placed first.
TEST(MapLabels, OnlyWhereTheyFit) {
    const Box bounds{0, 0, 400, 200};
    std::vector<LabelWish> wishes;
    Obstacles obstacles;
    std::vector<Box> markers;
    for (int i = 0; i < 12; ++i) {
        const double x = 100 + 12 * (i % 4), y = 80 + 10 * (i / 4);
        wishes.push_back({x, y, 4, "Place " + std::to_string(i), 10});
        markers.push_back({x - 4, y - 4, x + 4, y + 4});
        obstacles.add_box(markers.back());
    }
    obstacles.add_segment(0, 60, 400, 60);  // a link above the cluster
    const std::vector<PlacedLabel> placed = place_labels(wishes, obstacles, bounds);
    ASSERT_GE(placed.size(), 2u);
    EXPECT_LT(placed.size(), wishes.size());
    EXPECT_EQ(placed[0].wish, 0u);
    std::vector<Box> boxes;
    for (const PlacedLabel& p : placed) {
        const LabelWish& w = wishes[p.wish];
        const Box b = text_box(p.x, p.y, p.anchor, w.text, w.font_size);
        EXPECT_TRUE(b.inside(bounds)) << w.text;
        EXPECT_FALSE(b.crossed_by(0, 60, 400, 60)) << w.text;
        for (const Box& o : boxes) EXPECT_FALSE(b.overlaps(o)) << w.text;
        for (const Box& o : markers) EXPECT_FALSE(b.overlaps(o)) << w.text;
        boxes.push_back(b);
    }

    // A hub's name (a wish that may stand off) goes, at last, over links and minor markers, never
    // over another name or a major marker; an ordinary wish in the same spot gets no label.
    Obstacles crowded;
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j)
            if (i || j) crowded.add_box({200 + 12.0 * i - 2, 100 + 12.0 * j - 2, 200 + 12.0 * i + 2, 100 + 12.0 * j + 2}, true);
    crowded.add_segment(0, 90, 400, 110);
    crowded.add_box({210, 90, 260, 110});  // a name already placed on the right
    LabelWish hub{200, 100, 4, "Hub", 10};
    EXPECT_TRUE(place_labels({hub}, crowded, bounds).empty());
    hub.stand_off = true;
    const std::vector<PlacedLabel> last = place_labels({hub}, crowded, bounds);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_FALSE(last[0].box.overlaps({210, 90, 260, 110}));

    // A label with no free place is not drawn at all.
    Obstacles wall;
    wall.add_box({0, 0, 400, 200});
    EXPECT_TRUE(place_labels({{10, 10, 4, "Hub", 10}}, wall, bounds).empty());
}

// A segment crosses a box when any part of it lies inside, long segments included.
TEST(MapLabels, SegmentsCrossBoxes) {
    const Box b{10, 10, 20, 20};
    struct Case {
        double ax, ay, bx, by;
        bool crosses;
    } cases[] = {
        {0, 15, 30, 15, true},    {0, 0, 30, 30, true},   {15, 15, 16, 16, true},  // through, inside
        {0, 0, 30, 0, false},     {0, 25, 25, 40, false}, {0, 21, 9, 30, false},
        {-1e6, -1e6, 1e6, 1e6, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.crossed_by(c.ax, c.ay, c.bx, c.by), c.crosses) << c.ax << "," << c.ay;
        Obstacles o(4);
        o.add_segment(c.ax, c.ay, c.bx, c.by);
        EXPECT_EQ(o.hit(b), c.crosses) << c.ax << "," << c.ay;
    }
}

}  // namespace
