// The map's text: names escaped for XML, UTF-8 checked, labels placed without overlaps, and the
// title's folder name.
#include "maps/folder_name.h"
#include "maps/map_labels.h"
#include "inputs/utf8.h"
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

// Crowded markers: every label that is placed stays in bounds and off the other labels and the
// obstacles; a required label is placed even where nothing is free, optional ones are dropped.
TEST(MapLabels, NeverOverlapAndKeepRequiredOnes) {
    const Box bounds{0, 0, 400, 200};
    std::vector<LabelWish> wishes;
    std::vector<Box> obstacles;
    for (int i = 0; i < 12; ++i) {
        const double x = 100 + 12 * (i % 4), y = 80 + 10 * (i / 4);
        wishes.push_back({x, y, 4, "Place " + std::to_string(i), 10, i < 2});
        if (i < 2) obstacles.push_back({x - 4, y - 4, x + 4, y + 4});
    }
    const std::vector<PlacedLabel> placed = place_labels(wishes, obstacles, bounds);
    ASSERT_GE(placed.size(), 2u);
    EXPECT_LT(placed.size(), wishes.size());
    EXPECT_EQ(placed[0].wish, 0u);
    EXPECT_EQ(placed[1].wish, 1u);
    std::vector<Box> boxes;
    for (const PlacedLabel& p : placed) {
        const LabelWish& w = wishes[p.wish];
        const Box b = text_box(p.x, p.y, p.anchor, w.text, w.font_size);
        EXPECT_TRUE(b.inside(bounds)) << w.text;
        for (const Box& o : boxes) EXPECT_FALSE(b.overlaps(o)) << w.text;
        if (!w.required)
            for (const Box& o : obstacles) EXPECT_FALSE(b.overlaps(o)) << w.text;
        boxes.push_back(b);
    }

    // A required label with no free side still goes on the map, on the right of its marker.
    const std::vector<LabelWish> one = {{10, 10, 4, "Hub", 10, true}};
    const std::vector<Box> wall = {{0, 0, 400, 200}};
    const std::vector<PlacedLabel> forced = place_labels(one, wall, bounds);
    ASSERT_EQ(forced.size(), 1u);
    EXPECT_STREQ(forced[0].anchor, "start");
}

}  // namespace
