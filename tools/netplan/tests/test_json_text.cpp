// network.geojson's text is written without a JSON tree: it must stay the text nlohmann::json's
// dump() writes (keys in byte order, no spaces, a double always with a fraction or an exponent),
// with each number the shortest that reads back the same and coordinates to 7 decimals.
#include "measures/measured_design.h"
#include "reports/json_text.h"
#include "reports/write_geojson.h"
#include "support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

using namespace netplan;
using namespace netplan_test;
using nlohmann::json;

std::string text_of(double v) {
    std::string s;
    json_text::put(s, v);
    return s;
}

TEST(JsonText, NumbersAsDumpLaysThemOut) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {0.0, -0.0, 1.0, -2.0, 0.25, 0.1 + 0.2, 1e-4, 1e-5, 1.25e-5, 123456789012345.0, 1e15, 1e16,
                     1.5e20, -3.5e-300, 5e-324, std::numeric_limits<double>::max(), 100000.0, 8.1, 179.9999999, inf,
                     -inf, std::nan("")})
        EXPECT_EQ(text_of(v), json(v).dump()) << v;
    for (int64_t v : {int64_t{0}, int64_t{-7}, int64_t{4294967295}, std::numeric_limits<int64_t>::min()}) {
        std::string s;
        json_text::put(s, v);
        EXPECT_EQ(s, json(v).dump());
    }
}

// Any double: read back the same, never longer than dump()'s text, in its layout (a fraction or
// an exponent where dump() has one).
TEST(JsonText, ShortestTextReadsBackTheSame) {
    std::mt19937_64 rng(7);
    for (int k = 0; k < 200000; ++k) {
        const uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        if (k % 2) v = std::ldexp(std::fmod(v, 1.0), static_cast<int>(rng() % 80) - 40);  // everyday sizes
        const std::string s = text_of(v), d = json(v).dump();
        ASSERT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
        ASSERT_LE(s.size(), d.size()) << s << " " << d;
        ASSERT_EQ(s.find('e') == std::string::npos, d.find('e') == std::string::npos) << s << " " << d;
        ASSERT_NE(s.find_first_of(".e"), std::string::npos) << s;
    }
}

TEST(JsonText, StringsEscapedAsDumpEscapesThem) {
    for (const char* s : {"", "plain", "quote \" and \\ back", "tab\tnew\nline\rcr\bbs\ff", "\x01\x1f\x7f",
                          "Zürich – 東京 😀", "/slash"}) {
        std::string out;
        json_text::put(out, s);
        EXPECT_EQ(out, json(s).dump()) << s;
    }
    std::string out;  // a stray continuation byte, a truncated sequence: each byte replaced
    json_text::put(out, "a\x80" "b\xE2\x82");
    EXPECT_EQ(out, "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

// A small design whose places carry more than 7 decimals and whose texts need escaping.
TEST(GeoJsonText, DumpsTextWithCoordinatesToSevenDecimals) {
    Input in;
    Points& p = in.points;
    p.has_coordinates = true;
    const double lon[] = {8.123456789, 8.2, -0.000000049, 179.99999996}, lat[] = {50.987654321, 50.1, 49.9, -16.5};
    for (int i = 0; i < 4; ++i) {
        p.id.push_back(i + 1), p.sup.push_back(i == 0 ? 1 : 0), p.taille.push_back(10 * i);
        p.lon.push_back(lon[i]), p.lat.push_back(lat[i]);
    }
    p.name = {"Gare \"Nord\"\n", "", "Zürich", ""};
    Design d;
    in.built.add(1, 2, 0.1 + 0.2);
    d.tree.add(2, 3, 1e-5), d.tree.add(3, 4, 123456.0);
    d.network.append(in.built), d.network.append(d.tree);
    for (auto [pt, pred, c] : {std::tuple{2, 1, 0.1 + 0.2}, {3, 2, 0.30001}})
        d.routes.point.push_back(pt), d.routes.predecessor.push_back(pred), d.routes.cost.push_back(c);
    in.demands.origin = {3}, in.demands.destination = {1};
    d.paths = {{0, 2}, {1, 0}};  // 3 -> 1 over both rows
    const MeasuredDesign m = measure_design(DesignAsked{}, in, d, planning::LoopingReport{});
    Scratch s;
    write_geojson(s / "network.geojson", m);
    const std::string text = read(s / "network.geojson");
    const json geo = json::parse(text);
    EXPECT_EQ(text, geo.dump() + "\n");
    ASSERT_EQ(geo["features"].size(), 4u + 3u + 2u);
    EXPECT_EQ(geo["features"][0]["geometry"]["coordinates"], json::parse("[8.1234568, 50.9876543]"));
    EXPECT_EQ(geo["features"][0]["properties"]["name"], "Gare \"Nord\"\n");
    EXPECT_EQ(text.find("-0.0000000"), std::string::npos);
    EXPECT_NE(text.find("[0.0,49.9]"), std::string::npos);  // rounded to zero, unsigned
    EXPECT_NE(text.find("[180.0,-16.5]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"cost\":0.30000000000000004"), std::string::npos);
}

}  // namespace
