// End-to-end runs of `netplan design` on fixture/, whose rows are worked out by hand:
//
//   points 1 (hub, taille 1000), 2 (200), 3 (300), 4 (150), 5 (100), 6 (60), 7 (10, on no link)
//   built 1-2 (1); candidates 2-3 (2), 3-4 (2), 1-4 (5), 4-5 (1), 5-6 (3), 1-6 (6), 3-5 (4), and
//   1-9, which names no point and is left out.
//
// PreKruskal: {1, 2} share label 2, the others are alone: 6 components. Kruskal by ascending cost
// takes 4-5, 2-3, 3-4, 5-6 (3-5, 1-4 and 1-6 then join one label): the path 1-2-3-4-5-6.
// Bouclage (default: taille per unit of cost): point 2 is the first with two link ends and becomes
// the main loop; 1-4 secures 1, 3, 4 (1450 / 5 = 290), 1-6 secures 1, 3, 4, 5, 6 (1610 / 6 = 268);
// 1-4 is added, then 1-6 secures 5 and 6 (160 / 6) against 3-5 securing 5 (100 / 4): 1-6.
// With --stop-points 50, 4 of the 6 linked points are secured after 1-4 and the looping stops; with
// --stop-points 0 the target is met before anything is added.
// With --score points --no-per-cost, 1-6 secures 5 points against 3 for 1-4 and closes one loop.
// Dijkstra: 6 -> 1 goes direct (6 < 9), 5 -> 2 by 4 and 3 (5 < 7); 3 -> 3 and 7 -> 1 give no row,
// and demand_report.csv says so: 6 -> 1 at 6 on 1 link, 5 -> 2 at 5 on 3, the others not routed.
// Without 1-6, 6 -> 1 costs 9 by 5, 4 and by 5, 4, 3, 2: the path settled first (by 4) is kept.
#include "support.h"

#include "stages/looping_options.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace {

using namespace netplan_test;
using netplan_test::netplan;
using nlohmann::json;

struct Case {
    const char* name;
    const char* options;
    const char* loops;       // loops.csv
    const char* routes;      // routes.csv
    const char* report;      // demand_report.csv after its header
    int points_on_loop;      // of 7
    int hubs_on_loop;        // of 1
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const char* const kTree = "id1,id2,cost\n4,5,1\n2,3,2\n3,4,2\n5,6,3\n";

const Case kCases[] = {
    {"defaults", "", "id1,id2,cost\n1,4,5\n1,6,6\n",
     "point,predecessor,cost\n1,6,6\n2,3,2\n3,4,2\n4,5,1\n", "6,1,1,6,1\n5,2,1,5,3\n3,3,0,,\n7,1,0,,\n", 6, 1},
    {"stop_points_50", "--stop-points 50", "id1,id2,cost\n1,4,5\n",
     "point,predecessor,cost\n1,4,5\n2,3,2\n3,4,2\n4,5,1\n5,6,3\n", "6,1,1,9,3\n5,2,1,5,3\n3,3,0,,\n7,1,0,,\n", 4, 1},
    {"stop_points_0", "--stop-points 0", "id1,id2,cost\n",
     "point,predecessor,cost\n1,2,1\n2,3,2\n3,4,2\n4,5,1\n5,6,3\n", "6,1,1,9,5\n5,2,1,5,3\n3,3,0,,\n7,1,0,,\n", 0, 0},
    {"points_not_per_cost", "--score points --no-per-cost", "id1,id2,cost\n1,6,6\n",
     "point,predecessor,cost\n1,6,6\n2,3,2\n3,4,2\n4,5,1\n", "6,1,1,6,1\n5,2,1,5,3\n3,3,0,,\n7,1,0,,\n", 6, 1},
};

class Design : public ::testing::TestWithParam<Case> {};

TEST_P(Design, WritesTheRowsOfEveryStage) {
    const Case& c = GetParam();
    Scratch s;
    const Outcome r = netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out") + " " +
                          c.options);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(without_length(read(s / "out" / "tree.csv")), kTree);
    EXPECT_EQ(without_length(read(s / "out" / "loops.csv")), c.loops);
    EXPECT_EQ(without_length(read(s / "out" / "routes.csv")), c.routes);
    // The path columns; volume and the survival columns are the failure analysis' (test_failure_outputs).
    std::string report, line;
    std::istringstream report_rows(read(s / "out" / "demand_report.csv"));
    while (std::getline(report_rows, line)) {
        for (int k = 0; k < 3; ++k) line.resize(line.rfind(','));
        report += line + "\n";
    }
    EXPECT_EQ(report, std::string("origin,destination,routed,distance,links\n") + c.report);
    EXPECT_NE(r.output.find("links.csv: 1 link left out"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 10)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("demands.csv: 1 demand left out"), std::string::npos) << r.output;

    const json sum = json::parse(read(s / "out" / "summary.json"));
    EXPECT_EQ(sum["stages"]["prekruskal"]["components"], 6);
    EXPECT_EQ(sum["stages"]["kruskal"]["links"], 4);
    EXPECT_EQ(sum["stages"]["kruskal"]["cost"], 8.0);
    EXPECT_EQ(sum["on_loop"]["points"]["on_loop"], c.points_on_loop);
    EXPECT_EQ(sum["on_loop"]["points"]["total"], 7);
    EXPECT_EQ(sum["on_loop"]["hubs"]["on_loop"], c.hubs_on_loop);
    EXPECT_EQ(sum["input"]["links_left_out"], 1);
    EXPECT_EQ(sum["input"]["demands_left_out"], 1);
    EXPECT_EQ(sum["demands"]["routed"], 2);
    EXPECT_EQ(sum["demands"]["same_point"], 1);
    EXPECT_EQ(sum["demands"]["no_path"], 1);
    for (const char* stage : {"prekruskal", "kruskal", "bouclage", "dijkstra"})
        EXPECT_GE(sum["stages"][stage]["ms"].get<double>(), 0.0) << stage;

    // Every point, every built, tree and loop link, every route row, each with its stage.
    const json geo = json::parse(read(s / "out" / "network.geojson"));
    EXPECT_EQ(geo["type"], "FeatureCollection");
    std::map<std::string, int> count;
    for (const json& f : geo["features"]) {
        ++count[f["properties"]["stage"].get<std::string>()];
        const std::string want = f["properties"]["stage"] == "point" ? "Point" : "LineString";
        EXPECT_EQ(f["geometry"]["type"], want);
    }
    auto rows = [](const std::string& csv) {
        return static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1;
    };
    std::map<std::string, int> want = {{"point", 7}, {"built", 1}, {"tree", 4}, {"route", rows(c.routes)}};
    if (rows(c.loops) > 0) want["loop"] = rows(c.loops);
    EXPECT_EQ(count, want);
}

INSTANTIATE_TEST_SUITE_P(Fixture, Design, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The named options land on the table entries Bouclage reads, as summary.json records them (by
// the names of enum netstage2_param), and its options say which stop targets are on: a target of
// 0 is on, one that is off is null.
TEST(Options, MapOntoTheLoopingTable) {
    struct Mapping {
        const char* options;
        std::vector<int> table;
        const char* stops;  // the four stop targets of summary.json's options
    };
    const char* const off = "[null, null, null, null]";
    const Mapping cases[] = {
        {"", {0, 0, 0, 0, 0, 0, 10000, 0, 0, 0, 1, 0, 0}, off},
        {"--score points --no-per-cost --hubs-on-one-loop", {0, 0, 0, 0, 0, 0, 10000, 1, 0, 1, 0, 0, 0}, off},
        {"--score taille --per-cost --large-size 500", {0, 0, 0, 0, 0, 0, 500, 0, 0, 0, 1, 0, 0}, off},
        {"--stop-points 80 --stop-hubs 100", {1, 1, 0, 80, 100, 0, 10000, 0, 0, 0, 1, 0, 0}, "[80, 100, null, null]"},
        {"--stop-large 0 --stop-taille 95", {0, 0, 1, 0, 0, 0, 10000, 0, 0, 0, 1, 1, 95}, "[null, null, 0, 95]"},
        {"--params 1,2,3,4,5,6,7,8,9,10,11,12,-13", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -13},
         "[4, null, null, null]"},
    };
    for (const Mapping& m : cases) {
        Scratch s;
        const Outcome r = netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out") +
                              " " + m.options);
        ASSERT_EQ(r.status, 0) << m.options << "\n" << r.output;
        const json sum = json::parse(read(s / "out" / "summary.json"));
        std::vector<int> table;
        for (int i = 0; i < NETSTAGE2_PARAM_COUNT; ++i)
            table.push_back(sum["looping_table"][::netplan::table_entry_name(i)].get<int>());
        EXPECT_EQ(table, m.table) << m.options;
        EXPECT_EQ(sum["looping_table"].size(), static_cast<size_t>(NETSTAGE2_PARAM_COUNT));
        const json& o = sum["options"];
        EXPECT_EQ((json{o["stop_points"], o["stop_hubs"], o["stop_large"], o["stop_taille"]}),
                  json::parse(m.stops)) << m.options;
    }
}

// Usage errors exit 2 and write nothing.
TEST(Options, RefusesBadUsage) {
    expect_usage_errors({
        "--params 0,0,0 ",                                    // too few entries
        "--params 0,0,0,0,0,0,0,0,0,0,0,0,0,0",               // too many
        "--params 0,0,0,0,0,0,x,0,0,0,0,0,0",                 // not a number
        "--params 0,0,0,0,0,0,0,0,0,0,0,0,0 --score points",  // raw table and a named option
        "--params 0,0,0,0,0,0,0,0,0,0,0,0,0 --stop-hubs 5",
        "--stop-points 101",
        "--stop-taille -1",
        "--score size",
    });
    EXPECT_EQ(netplan("design").status, 2);
    EXPECT_EQ(netplan("").status, 2);
}

// Names, optional, reach the GeoJSON as written and the map escaped; the hub is labelled by its
// name, a point without one gets no name property, and the title names the input folder only.
TEST(Names, ReachTheGeoJsonAndTheMap) {
    Scratch s;
    const fs::path in = s.fixture_copy();
    write(in / "points.csv",
          "id,sup,taille,lon,lat,name\n1,1,1000,8.00,50.00,\"Hub <A&B>\"\n2,0,200,8.10,50.05,\"Gie\xC3\x9F" "en, Lahn\"\n"
          "3,0,300,8.20,50.05,\n4,0,150,8.25,49.98,D\n5,0,100,8.30,50.00,E\n6,0,60,8.15,49.95,F\n"
          "7,0,10,8.40,50.10,G\n");
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(without_length(read(s / "out" / "tree.csv")), kTree);

    const json geo = json::parse(read(s / "out" / "network.geojson"));
    std::map<int, std::string> names;
    for (const json& f : geo["features"])
        if (f["properties"]["stage"] == "point" && f["properties"].contains("name"))
            names[f["properties"]["id"].get<int>()] = f["properties"]["name"].get<std::string>();
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(names[1], "Hub <A&B>");
    EXPECT_EQ(names[2], "Gie\xC3\x9F" "en, Lahn");
    EXPECT_EQ(names.count(3), 0u);

    const std::string svg = read(s / "out" / "design.svg");
    EXPECT_NE(svg.find(">Hub &lt;A&amp;B&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">netplan design: in</text>"), std::string::npos);
    EXPECT_EQ(svg.find(in.string()), std::string::npos);
}

// design.html holds everything it shows: no URL it could fetch unless --tiles names a tile server,
// which must be a URL template; its data ends no <script> early whatever the names hold.
TEST(Page, SelfContainedAndTilesOnlyWhenAsked) {
    Scratch s;
    const fs::path in = s.fixture_copy();
    write(in / "points.csv",
          "id,sup,taille,lon,lat,name\n1,1,1000,8.00,50.00,\"</script><script>alert(1)</script>\"\n"
          "2,0,200,8.10,50.05,B\n3,0,300,8.20,50.05,C\n4,0,150,8.25,49.98,D\n5,0,100,8.30,50.00,E\n"
          "6,0,60,8.15,49.95,F\n7,0,10,8.40,50.10,G\n");
    ASSERT_EQ(netplan("design " + q(in) + " --out " + q(s / "out")).status, 0);
    const std::string page = read(s / "out" / "design.html");
    EXPECT_NE(page.find("Vladimir Agafonkin"), std::string::npos);  // Leaflet's licence
    EXPECT_EQ(page.find("</script><script>alert"), std::string::npos);
    EXPECT_NE(page.find("img-src data: \">"), std::string::npos);      // the policy allows no host
    for (size_t at = page.find("http"); at != std::string::npos; at = page.find("http", at + 1)) {
        const std::string url = page.substr(at, 30);
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) continue;
        EXPECT_TRUE(url.rfind("http://www.w3.org/", 0) == 0 || url.rfind("https://leafletjs.com", 0) == 0) << url;
    }
    const json summary = json::parse(read(s / "out" / "summary.json"));
    ASSERT_TRUE(summary.contains("coverage_curve"));
    EXPECT_EQ(summary["coverage_curve"].back()["points_share"], summary["on_loop"]["points"]["share"]);
    EXPECT_EQ(summary["coverage_curve"].back()["cost"], summary["stages"]["bouclage"]["cost"]);

    const std::string tiles = "https://tiles.example.org/{z}/{x}/{y}.png";
    ASSERT_EQ(netplan("design " + q(in) + " --out " + q(s / "tiles") + " --tiles '" + tiles + "'").status, 0);
    const std::string with = read(s / "tiles" / "design.html");
    EXPECT_NE(with.find("img-src data: https://tiles.example.org\">"), std::string::npos);
    EXPECT_NE(with.find("Background tiles: tiles.example.org"), std::string::npos);
    for (const char* bad : {"tiles.example.org/{z}/{x}/{y}.png", "https://t.example.org/{z}/{x}.png",
                            "https://t.example.org/{z}/{x}/{y}.png;x", "javascript:{z}{x}{y}"}) {
        const Outcome r = netplan("design " + q(in) + " --out " + q(s / "bad") + " --tiles '" + bad + "'");
        EXPECT_EQ(r.status, 2) << bad << "\n" << r.output;
        EXPECT_FALSE(fs::exists(s / "bad")) << bad;
    }
}

}  // namespace

namespace {

// Rows are counted by an identifier that is no point: with the lowest identifiers taken, the
// next free one serves, and every row written is still counted.
TEST(Rows, CountedWhenTheLowestIdentifiersArePoints) {
    Scratch s;
    const fs::path in = s / "in";
    fs::create_directories(in);
    write(in / "points.csv", "id,sup,taille\n-2147483648,1,5\n-2147483647,0,5\n-2147483646,0,5\n7,0,5\n");
    write(in / "links.csv",
          "id1,id2,cost,built\n-2147483648,-2147483647,1,0\n-2147483647,-2147483646,1,0\n"
          "-2147483646,-2147483648,3,0\n-2147483646,7,1,0\n7,-2147483648,5,0\n");
    write(in / "demands.csv", "origin,destination\n7,-2147483647\n");
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(without_length(read(s / "out" / "tree.csv")),
              "id1,id2,cost\n-2147483648,-2147483647,1\n-2147483647,-2147483646,1\n-2147483646,7,1\n");
    EXPECT_EQ(without_length(read(s / "out" / "loops.csv")), "id1,id2,cost\n-2147483646,-2147483648,3\n7,-2147483648,5\n");
    EXPECT_EQ(without_length(read(s / "out" / "routes.csv")),
              "point,predecessor,cost\n-2147483647,-2147483646,1\n-2147483646,7,1\n");
}

}  // namespace
