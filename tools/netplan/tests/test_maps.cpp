// The map's geometry and figures: numbers as printed, names cut, the stress layout, the loop
// coverage curve, links across ±180°, the points of a crowded map, and what both maps say of costs
// and the looping.
#include "maps/cost_unit.h"
#include "measures/layout.h"
#include "base/numbers.h"
#include "maps/write_svg.h"
#include "measures/coverage_curve.h"
#include "measures/analysis.h"
#include "support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <sstream>

namespace {

using namespace netplan;

TEST(MapNumbers, SeparatorsUnitsAndNoExponent) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string got, want;
    } cases[] = {
        {grouped(2360000.0, 0), "2,360,000"},  {grouped(1234567.891, 2), "1,234,567.89"},
        {grouped(-1234.5, 1), "-1,234.5"},     {grouped(-0.004, 2), "0.00"},
        {grouped(999.0, 0), "999"},            {grouped(1e21, 0), "1,000,000,000,000,000,000,000"},
        {grouped(inf, 2), "too large"},        {grouped(std::nan(""), 2), "not a number"},
        {grouped(int64_t{-1000}), "-1,000"},   {grouped(int64_t{0}), "0"},
        {cost_text(656.31), "656.3"},          {cost_text(12.5), "12.50"},
        {cost_text(2358442.7), "2,358,443"},   {length_text(0.85), "850 m"},
        {length_text(20), "20 km"},            {length_text(12.5), "12.5 km"},
        {length_text(1240), "1,240 km"},       {percent_text(0.8063), "80.6 %"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(MapNumbers, NamesCutAtFortyCharactersWithAnEllipsis) {
    const std::string forty(40, 'a'), umlauts = [] {
        std::string s;
        for (int i = 0; i < 45; ++i) s += "\xC3\xBC";  // ü, two bytes each
        return s;
    }();
    EXPECT_EQ(cut_name(forty), forty);
    EXPECT_EQ(cut_name(forty + "b"), std::string(39, 'a') + "\xE2\x80\xA6");
    EXPECT_EQ(cut_name(umlauts), umlauts.substr(0, 78) + "\xE2\x80\xA6");  // 39 whole code points
    EXPECT_EQ(cut_name(std::string(2 << 20, 'x')).size(), 39u + 3u);      // a 2 MB name
    EXPECT_EQ(cut_name(""), "");
}

// A grid of 30 x 30 points joined to their right and lower neighbours, plus an isolated point and
// a separate pair.
struct GridGraph {
    int n = 0;
    std::vector<int> a, b;
    explicit GridGraph(int side) {
        n = side * side + 3;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) {
                if (c + 1 < side) a.push_back(r * side + c), b.push_back(r * side + c + 1);
                if (r + 1 < side) a.push_back(r * side + c), b.push_back((r + 1) * side + c);
            }
        a.push_back(n - 2), b.push_back(n - 1);
    }
};

TEST(MapLayout, StressLayoutShowsTheGraph) {
    const GridGraph g(30);
    const PlaneLayout l = stress_layout(g.n, g.a, g.b);
    ASSERT_EQ(l.x.size(), size_t(g.n));
    for (int i = 0; i < g.n; ++i) ASSERT_TRUE(std::isfinite(l.x[i]) && std::isfinite(l.y[i])) << i;
    // Links come out about one long; the grid is spread in two dimensions, not on a line or a circle.
    double total = 0;
    for (size_t e = 0; e < g.a.size(); ++e) total += std::hypot(l.x[g.a[e]] - l.x[g.b[e]], l.y[g.a[e]] - l.y[g.b[e]]);
    EXPECT_NEAR(total / g.a.size(), 1.0, 0.25);
    const double diagonal = std::hypot(l.x[0] - l.x[899], l.y[0] - l.y[899]);
    const double other = std::hypot(l.x[29] - l.x[870], l.y[29] - l.y[870]);
    EXPECT_GT(diagonal, 30);
    EXPECT_GT(other, 30);
    // No two points on one another.
    double closest = 1e9;
    for (int i = 0; i < g.n; ++i)
        for (int j = i + 1; j < g.n; ++j) closest = std::min(closest, std::hypot(l.x[i] - l.x[j], l.y[i] - l.y[j]));
    EXPECT_GT(closest, 0.3);
    // The same input gives the same layout.
    const PlaneLayout again = stress_layout(g.n, g.a, g.b);
    EXPECT_EQ(again.x, l.x);
    EXPECT_EQ(again.y, l.y);
}

TEST(MapLayout, EdgeCases) {
    EXPECT_TRUE(stress_layout(0, {}, {}).x.empty());
    const PlaneLayout one = stress_layout(1, {}, {});
    EXPECT_EQ(one.x, std::vector<double>{0.0});
    // Self-links, repeated links and positions out of range are ignored; a star spreads its leaves.
    std::vector<int> a = {0, 0, 0, 0, 0, 0, 0, 3, 9}, b = {1, 2, 3, 4, 5, 5, 0, 3, 0};
    const PlaneLayout star = stress_layout(6, a, b);
    for (int i = 1; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            EXPECT_GT(std::hypot(star.x[i] - star.x[j], star.y[i] - star.y[j]), 0.3) << i << " " << j;
}

Points points_of(int n, std::vector<int> taille) {
    Points p;
    for (int i = 0; i < n; ++i) p.id.push_back(10 + i), p.sup.push_back(0);
    p.taille = std::move(taille);
    return p;
}

// A path 10-11-12-13-14 with a built triangle 14-15-16: the loops close 10..12, then 12..14, and a
// repeated loop adds cost but no coverage.
TEST(CoverageCurve, FollowsTheLoopsInTheirOrder) {
    const Points p = points_of(7, {1, 1, 1, 1, 1, 1, 4});
    Links built, tree, loops;
    built.add(14, 15, 1), built.add(15, 16, 1), built.add(16, 14, 1);
    tree.add(10, 11, 1), tree.add(11, 12, 1), tree.add(12, 13, 1), tree.add(13, 14, 1);
    loops.add(10, 12, 2.5), loops.add(12, 14, 0.25), loops.add(12, 14, 0.25);
    const std::vector<CurvePoint> c = coverage_curve(p, index_of(p), built, tree, loops);
    ASSERT_EQ(c.size(), 4u);
    const double want_cost[] = {0, 2.5, 2.75, 3.0};
    const double want_points[] = {3 / 7., 6 / 7., 1, 1}, want_taille[] = {6 / 10., 9 / 10., 1, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(c[k].cost, want_cost[k]) << k;
        EXPECT_DOUBLE_EQ(c[k].points_share, want_points[k]) << k;
        EXPECT_DOUBLE_EQ(c[k].taille_share, want_taille[k]) << k;
    }
}

// On random networks the last entry is what the designed network shows (on_a_loop), and with a cap
// on the entries the first and the last are kept.
TEST(CoverageCurve, EndsAtTheDesignedNetworkAndKeepsItsEnds) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        const int n = 50 + round * 10;
        std::vector<int> taille(n);
        for (int& t : taille) t = rng() % 100;
        const Points p = points_of(n, taille);
        Links built, tree, loops;
        for (int v = 1; v < n; ++v) (rng() % 5 ? tree : built).add(10 + v, 10 + int(rng() % v), 1.0 + rng() % 10);
        for (int k = 0; k < n / 3; ++k) loops.add(10 + int(rng() % n), 10 + int(rng() % n), 0.1 * (rng() % 10));
        Links network = built;
        network.append(tree);
        network.append(loops);
        const Coverage want = coverage(p, on_a_loop(p, network), 10000);
        const std::vector<CurvePoint> all = coverage_curve(p, index_of(p), built, tree, loops);
        ASSERT_EQ(all.size(), size_t(loops.size()) + 1);
        EXPECT_DOUBLE_EQ(all.back().points_share, double(want.points_on_loop) / n);
        EXPECT_DOUBLE_EQ(all.back().taille_share, want.taille ? double(want.taille_on_loop) / want.taille : 0.0);
        for (size_t k = 1; k < all.size(); ++k) EXPECT_GE(all[k].points_share, all[k - 1].points_share);
        const std::vector<CurvePoint> few = coverage_curve(p, index_of(p), built, tree, loops, 5);
        ASSERT_EQ(few.size(), 5u);
        EXPECT_EQ(few.front().cost, all.front().cost);
        EXPECT_EQ(few.back().points_share, all.back().points_share);
        EXPECT_EQ(few.back().cost, all.back().cost);
    }
}

// Links across ±180° go the short way, cut where they cross: in the SVG and the page each part
// runs to the map's side, never around the world; network.geojson writes them as MultiLineStrings.
TEST(Antimeridian, LinksAcrossItAreCutThere) {
    netplan_test::Scratch s;
    const std::filesystem::path in = s / "pacific";
    std::filesystem::create_directories(in);
    // 2-3 and 1-4 cross; the tree is 1-2, 2-3, 3-4 and the loop 1-4.
    netplan_test::write(in / "points.csv", "id,sup,taille,lon,lat\n1,1,500,179.0,-17.0\n2,0,100,179.6,-16.8\n"
                                           "3,0,100,-179.5,-16.6\n4,1,400,-179.0,-17.2\n");
    netplan_test::write(in / "links.csv", "id1,id2,cost,built\n1,2,1,0\n2,3,1,0\n3,4,1,0\n1,4,5,0\n");
    netplan_test::write(in / "demands.csv", "origin,destination\n1,4\n");
    const auto r = netplan_test::netplan("design " + netplan_test::q(in) + " --out " + netplan_test::q(s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;

    // The SVG's map is 900 px wide: no stroke of a link spans half of it.
    const std::string svg = netplan_test::read(s / "out" / "design.svg");
    const std::regex line(R"re(<line x1="([-0-9.]+)" y1="[-0-9.]+" x2="([-0-9.]+)")re"),
        poly(R"re(<polyline points="([^"]*)")re");
    int strokes = 0, parts = 0;
    for (std::sregex_iterator m(svg.begin(), svg.end(), line), end; m != end; ++m, ++strokes)
        EXPECT_LT(std::fabs(std::stod((*m)[2]) - std::stod((*m)[1])), 450) << m->str();
    for (std::sregex_iterator m(svg.begin(), svg.end(), poly), end; m != end; ++m, ++parts) {
        std::istringstream pts((*m)[1].str());
        double x0 = 0, x = 0, y = 0;
        char comma = 0;
        for (bool first = true; pts >> x >> comma >> y; first = false, x0 = x)
            if (!first) EXPECT_LT(std::fabs(x - x0), 450) << m->str();
    }
    EXPECT_GT(strokes, 0);
    EXPECT_GE(parts, 2 * 2);  // two crossing links (and the routes' casing under 2-3), two parts each

    // network.geojson: the cut at 180° on the segment from 2 (179.6, -16.8) to 3 (-179.5, -16.6).
    const auto geo = nlohmann::json::parse(netplan_test::read(s / "out" / "network.geojson"));
    const double lat = -16.8 + (180 - 179.6) / (180.5 - 179.6) * (-16.6 + 16.8);
    int multi = 0;
    for (const auto& f : geo["features"]) {
        const auto& p = f["properties"];
        if (p["stage"] == "point") continue;
        const bool route = p["stage"] == "route";
        const int a = p[route ? "point" : "id1"], b = p[route ? "predecessor" : "id2"];
        const bool crosses = std::min(a, b) * 10 + std::max(a, b) == 23 || std::min(a, b) * 10 + std::max(a, b) == 14;
        ASSERT_EQ(f["geometry"]["type"], crosses ? "MultiLineString" : "LineString") << f.dump();
        if (f["geometry"]["type"] != "MultiLineString") continue;
        ++multi;
        const auto& c = f["geometry"]["coordinates"];
        ASSERT_EQ(c.size(), 2u) << f.dump();
        EXPECT_EQ(std::fabs(c[0].back()[0].get<double>()), 180.0);
        EXPECT_EQ(c[1].front()[0].get<double>(), -c[0].back()[0].get<double>());
        EXPECT_EQ(c[0].back()[1], c[1].front()[1]);
        if (!route && a == 2) {
            EXPECT_EQ(c[0].front(), nlohmann::json::parse("[179.6, -16.8]"));
            EXPECT_EQ(c[0].back()[0], 180.0);
            EXPECT_NEAR(c[0].back()[1].get<double>(), lat, 5e-8);  // written to 7 decimals
            EXPECT_EQ(c[1].back(), nlohmann::json::parse("[-179.5, -16.6]"));
        }
    }
    EXPECT_EQ(multi, 3);  // tree 2-3, loop 1-4, the route row 3-2

    // The page: the crossing links are listed with their two parts (1e-5 degrees), the others not.
    const std::string page = netplan_test::read(s / "out" / "design.html");
    const size_t open = page.find('>', page.find("id=\"netplan-data\"")) + 1;
    const auto data = nlohmann::json::parse(page.substr(open, page.find("</script>", open) - open));
    const auto& tree = data["links"]["tree"];
    ASSERT_EQ(tree["lines"]["item"].size(), 1u) << tree.dump();
    const int k = tree["lines"]["item"][0];
    EXPECT_EQ(tree["ends"][2 * k], 1);  // points 2 and 3, by position
    EXPECT_EQ(tree["ends"][2 * k + 1], 2);
    const auto& cut = tree["lines"]["parts"][0];
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], nlohmann::json::parse("[17960000, -1680000, 18000000, " + std::to_string(std::llround(lat * 1e5)) + "]"));
    EXPECT_EQ(cut[1][0], -18000000);
    EXPECT_EQ(data["links"]["loops"]["lines"]["item"].size(), 1u);
    EXPECT_EQ(data["route_lines"]["item"].size(), 1u);
    EXPECT_TRUE(data["links"]["built"]["lines"]["item"].empty());
}

// Candidates made from the coordinates cost kilometres by default, or their formula; costs read
// from the input are in its own units.
TEST(MapText, CostUnit) {
    const double tiny = 1e-7;
    struct Case {
        bool made;
        double fixed, per_km;
        const char* want;
    } cases[] = {
        {false, 0, 1, "units of links.csv"}, {true, 0, 1, "km"},
        {true, 0, 1.5, "1.5 per km"},        {true, 2, 1, "2 per link + 1 per km"},
        {true, 0.25, 0, "0.25 per link + 0 per km"}, {true, 0, tiny, "0.0000001 per km"},
    };
    for (const Case& c : cases) {
        CandidateOptions o;
        o.cost_fixed = c.fixed, o.cost_per_km = c.per_km;
        const CostUnit u = cost_unit(c.made ? &o : nullptr);
        EXPECT_EQ(u.text, c.want);
        EXPECT_EQ(u.made, c.made);
    }
}

using namespace netplan_test;
using netplan_test::netplan;
using nlohmann::json;

// The page's data, from the JSON block of design.html.
json page_data_of(const fs::path& page) {
    const std::string html = read(page);
    const std::string open = "<script type=\"application/json\" id=\"netplan-data\">";
    const size_t from = html.find(open) + open.size();
    return json::parse(html.substr(from, html.find("</script>", from) - from));
}

// Both maps name what the costs count: kilometres (or the candidates' cost formula) when the
// candidates were made from the coordinates, the built links' costs staying the input's; the page
// gives the lengths and the terminal's own looping line.
TEST(Maps, SayWhatTheCostsCountAndHowGoodTheLoopsAre) {
    Scratch s;
    const fs::path in = s.fixture_copy();
    write(in / "links.csv", "id1,id2,cost,built\n1,2,1,1\n");
    struct Case {
        const char* options;
        const char* unit;
        bool made;
    } cases[] = {
        {"", "units of links.csv", false},
        {"--candidates", "km", true},
        {"--candidates --cost-fixed 2 --cost-per-km 1.5", "2 per link + 1.5 per km", true},
    };
    for (const Case& c : cases) {
        const fs::path out = s / ("out" + std::to_string(&c - cases));
        const fs::path input = c.made ? in : fs::path(NETPLAN_FIXTURE);
        const Outcome r = netplan("design " + q(input) + " " + c.options + " --out " + q(out));
        ASSERT_EQ(r.status, 0) << c.options << "\n" << r.output;
        const std::string svg = read(out / "design.svg");
        EXPECT_NE(svg.find(std::string(">Cost (") + c.unit + ")</text>"), std::string::npos) << c.options;
        if (c.made) EXPECT_NE(svg.find(">existing (input's units): 1.00</text>"), std::string::npos) << c.options;
        else EXPECT_NE(svg.find(">existing: 1.00</text>"), std::string::npos);

        const json page = page_data_of(out / "design.html");
        const json& sum = page["summary"];
        EXPECT_EQ(sum["cost_unit"]["text"], c.unit) << c.options;
        EXPECT_EQ(sum["cost_unit"]["made"], c.made) << c.options;
        const json file = json::parse(read(out / "summary.json"));
        for (const char* k : {"built", "tree", "loops", "routes"})
            EXPECT_NEAR(sum["lengths_km"][k].get<double>(), file["lengths_km"][k].get<double>(), 1e-6) << k;
        // The terminal's looping line, word for word.
        std::smatch line;
        ASSERT_TRUE(std::regex_search(r.output, line, std::regex("\nlooping +([^\n]*)\n"))) << r.output;
        EXPECT_EQ(sum["looping"]["line"], line[1].str());
        EXPECT_EQ(sum["looping"]["method"], "greedy");
        EXPECT_EQ(sum["looping"]["stops"], "none (loops all)");
    }
}

// A street grid of 3 x 3 blocks with a dead end off its east side, a site near every junction but
// two and at the dead end's tip, two hubs, and demands with volumes from the hubs.
struct GridCity {
    Scratch s;
    fs::path sites = s / "sites", roads = s / "streets.geojson";
    GridCity() {
        auto x = [](double c) { return 8.6 + 0.0015 * c; };
        auto y = [](double r) { return 50.1 + 0.001 * r; };
        json features = json::array();
        auto street = [&](json coords, const char* cls) {
            features.push_back({{"type", "Feature"}, {"properties", {{"highway", cls}}},
                                {"geometry", {{"type", "LineString"}, {"coordinates", std::move(coords)}}}});
        };
        for (int k = 0; k < 4; ++k) {
            json row = json::array(), column = json::array();
            for (int j = 0; j < 4; ++j) row.push_back({x(j), y(k)}), column.push_back({x(k), y(j)});
            street(row, k == 0 ? "secondary" : "residential"), street(column, "residential");
        }
        street({{x(3), y(1)}, {x(3.8), y(1)}}, "service");
        write(roads, json{{"type", "FeatureCollection"}, {"features", features}}.dump());
        fs::create_directories(sites);
        std::string points = "id,sup,taille,lon,lat,name\n", demands = "origin,destination,volume\n";
        int id = 0;
        auto site = [&](double lon, double lat) {
            ++id;
            points += std::to_string(id) + "," + (id == 1 || id == 9 ? "1" : "0") + "," + std::to_string(10 * id) + "," +
                      std::to_string(lon + 0.0001) + "," + std::to_string(lat + 0.00005) + ",Site " + std::to_string(id) + "\n";
        };
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if ((r + c) % 3 != 1 || (r == 1 && c == 3)) site(x(c), y(r));
        site(x(3.8), y(1));
        for (int k = 2; k <= id; ++k)
            if (k != 9) demands += std::to_string(k % 2 ? 1 : 9) + "," + std::to_string(k) + "," + std::to_string(k) + "\n";
        write(sites / "points.csv", points);
        write(sites / "demands.csv", demands);
    }
};

// The rows of a CSV file without quoted fields, its header left out.
std::vector<std::vector<std::string>> csv_rows(const fs::path& f) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(read(f));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> row;
        std::istringstream cells(line);
        for (std::string c; std::getline(cells, c, ',');) row.push_back(c);
        if (!line.empty() && line.back() == ',') row.push_back("");
        out.push_back(row);
    }
    return out;
}

// The page's trenches are trenches.csv's rows and its weak spots failures.csv's, in their order and
// with the same figures; its layers put the trenches at the bottom and the weak spots under the
// links. A design off the roads has no trenches and no layer of them.
TEST(MapPage, TrenchesAndWeakSpotsAreThoseOfTheTables) {
    GridCity c;
    const fs::path out = c.s / "out";
    // The libraries' tree, whose links share trenches (the improved tree's share none here).
    const Outcome r = netplan("design " + q(c.sites) + " --candidates --tree spanning --roads " + q(c.roads) + " --out " + q(out));
    ASSERT_EQ(r.status, 0) << r.output;
    const json page = page_data_of(out / "design.html");
    std::vector<std::string> layers;
    for (const json& l : page["style"]["layers"]) layers.push_back(l["name"]);
    EXPECT_EQ(layers, (std::vector<std::string>{"trenches", "parts", "routes", "weak_spots", "built", "tree", "loops",
                                                "unrouted_demands", "points", "hubs"}));
    const json& ids = page["points"]["id"];
    auto pair_text = [&](const json& ends, size_t k) { return ids[ends[k].get<int>()].dump() + "-" + ids[ends[k + 1].get<int>()].dump(); };

    const json& t = page["trenches"];
    const auto trenches = csv_rows(out / "trenches.csv");
    ASSERT_FALSE(trenches.empty());
    ASSERT_EQ(t["links"].size(), trenches.size());
    ASSERT_EQ(t["xy"].size(), 4 * trenches.size());
    size_t along = 0;
    int shared = 0;
    for (size_t k = 0; k < trenches.size(); ++k) {
        const auto& row = trenches[k];
        SCOPED_TRACE("trench " + row[0]);
        EXPECT_EQ(t["classes"][t["class"][k].get<int>()], row[1]);
        EXPECT_NEAR(t["length_m"][k].get<double>(), std::stod(row[2]), 0.05);
        EXPECT_EQ(t["cost"][k].get<double>(), std::stod(row[3]));
        EXPECT_EQ(t["links"][k].get<int>(), std::stoi(row[4]));
        std::string links;
        for (int q = 0; q < t["links"][k].get<int>(); ++q, along += 2)
            links += (q ? " " : "") + pair_text(t["link_ends"], along);
        EXPECT_EQ(links, row[5]);
        shared += t["links"][k].get<int>() > 1;
    }
    EXPECT_EQ(along, t["link_ends"].size());
    EXPECT_GT(shared, 0) << "no trench shared: the colours by links along are not seen";

    // Along the roads a trench is one element: an entry per link along it, each naming the trench.
    const json& w = page["weak"];
    const auto failures = csv_rows(out / "failures.csv");
    ASSERT_FALSE(failures.empty());
    std::map<std::string, size_t> trench_at;  // trenches.csv's trench id -> its row
    for (size_t k = 0; k < trenches.size(); ++k) trench_at[trenches[k][0]] = k;
    const char* stage[] = {"point", "built", "tree", "loop"};
    const char* list[] = {nullptr, "built", "tree", "loops"};
    bool point = false, trench = false;
    size_t e = 0;
    for (size_t k = 0; k < failures.size(); ++k) {
        const auto& row = failures[k];
        SCOPED_TRACE("failures.csv row " + std::to_string(k + 1));
        size_t entries = 1;
        long tr = -1;
        if (row[0] == "trench") {
            ASSERT_TRUE(trench_at.count(row[4])) << "trench " << row[4] << " not in trenches.csv";
            tr = static_cast<long>(trench_at[row[4]]);
            entries = t["links"][tr].get<size_t>();
            trench = true;
        }
        for (size_t q = 0; q < entries; ++q, ++e) {
            ASSERT_LT(e, w["stage"].size());
            const int st = w["stage"][e], item = w["item"][e];
            EXPECT_EQ(w["trench"][e].get<long>(), tr);
            if (tr < 0) {
                EXPECT_EQ(row[0], stage[st]);
                point = point || st == 0;
                if (st == 0) EXPECT_EQ(ids[item].dump(), row[1]);
                else EXPECT_EQ(pair_text(page["links"][list[st]]["ends"], 2 * item), row[2] + "-" + row[3]);
            } else {
                EXPECT_GT(st, 0);
            }
            EXPECT_EQ(w["points"][e].get<int>(), std::stoi(row[7]));
            EXPECT_EQ(w["hubs"][e].get<int>(), std::stoi(row[8]));
            EXPECT_EQ(w["taille"][e].get<int64_t>(), std::stoll(row[9]));
            EXPECT_EQ(w["demands"][e].get<int>(), std::stoi(row[10]));
            EXPECT_EQ(w["volume"][e].get<double>(), std::stod(row[11]));
        }
    }
    EXPECT_EQ(e, w["stage"].size());
    EXPECT_EQ(w["count"].get<size_t>(), failures.size());
    EXPECT_TRUE(point && trench) << "the fixture should lose both a point and a trench:\n" << read(out / "failures.csv");
    EXPECT_EQ(w["total_volume"].get<double>(), json::parse(read(out / "summary.json"))["failures"]["volume"].get<double>());

    const fs::path plain = c.s / "plain";
    ASSERT_EQ(netplan("design " + q(c.sites) + " --candidates --out " + q(plain)).status, 0);
    const json off = page_data_of(plain / "design.html");
    EXPECT_TRUE(off["trenches"].is_null());
    for (const json& l : off["style"]["layers"]) EXPECT_NE(l["name"], "trenches");
}

// A crowded map (40,000 points, a fifth of them on no loop at random) is not a field of red
// rings: the points are drawn by cells, far fewer markers than points, each ringed in red by the
// share of its points on no loop; a sparse map still rings each point on no loop.
TEST(MapSvg, CrowdedPointsByCellsRingedByTheirShare) {
    Scratch s;
    std::mt19937 rng(5);
    for (const int n : {2000, 40000}) {
        Input in;
        Points& p = in.points;
        p.has_coordinates = true;
        std::vector<bool> on_loop;
        int off = 0;
        const int side = static_cast<int>(std::ceil(std::sqrt(n)));
        for (int i = 0; i < n; ++i) {
            p.id.push_back(i + 1), p.sup.push_back(0), p.taille.push_back(1 + static_cast<int>(rng() % 100));
            p.lon.push_back(8 + 2.0 * (i % side) / side), p.lat.push_back(50 + 1.3 * (i / side) / side);
            on_loop.push_back(rng() % 5 != 0);
            off += on_loop.back() ? 0 : 1;
        }
        MeasuredDesign m;  // the flags drawn, not measured on a network
        m.in = in;
        m.on_loop = on_loop;
        m.at = index_of(in.points);
        write_svg(s / "map.svg", m, CostUnit{});
        const std::string svg = read(s / "map.svg");
        const std::string map = svg.substr(0, svg.find("<rect x=\"906.0\""));  // the legend's box
        int markers = 0, whole_red = 0;
        double red = 0;
        const std::regex circle("<circle [^>]*r=\"([0-9.]+)\"([^>]*)/>");
        for (auto it = std::sregex_iterator(map.begin(), map.end(), circle); it != std::sregex_iterator(); ++it) {
            ++markers;
            const std::string rest = (*it)[2].str();
            std::smatch dash;
            if (std::regex_search(rest, dash, std::regex("stroke-dasharray=\"([0-9.]+) ([0-9.]+)\"")))
                red += std::stod(dash[1].str()) / std::stod(dash[2].str());
            else if (rest.find("stroke=\"#d7191c\"") != std::string::npos)
                ++whole_red, red += 1;
        }
        if (n == 2000) {
            EXPECT_EQ(markers, n);
            EXPECT_EQ(whole_red, off);
        } else {
            EXPECT_LT(markers, n / 8) << "one marker per point on a crowded map";
            EXPECT_NEAR(red / markers, double(off) / n, 0.03) << "the red in proportion to the share on no loop";
        }
    }
}

}  // namespace
