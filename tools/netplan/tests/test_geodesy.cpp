// Geodesic lengths on WGS 84 against published values, and the length_m the outputs carry.
#include "inputs/antimeridian.h"
#include "base/geodesic.h"
#include "base/link_lengths.h"
#include "inputs/link_lines.h"
#include "support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using namespace netplan_test;

struct Reference {
    const char* name;
    double lat1, lon1, lat2, lon2;
    double metres, tolerance;
};

void PrintTo(const Reference& r, std::ostream* os) { *os << r.name; }

const Reference kReferences[] = {
    // Karney, "Algorithms for geodesics" (J. Geodesy 87, 2013), the inverse example:
    // s12 = 19 989 832.827 610 m, nearly antipodal.
    {"karney_inverse_example", -30, 0, 29.9, 179.8, 19989832.827610, 1e-6},
    // The same paper's direct example: 10 000 km at azimuth 30 from latitude 40 reaches
    // 41.79331020506, 137.84490004377 (11 decimals of a degree: about a micrometre).
    {"karney_direct_example", 40, 0, 41.79331020506, 137.84490004377, 10000000.0, 1e-5},
    // WGS 84's quarter meridian, 10 001 965.729 m.
    {"quarter_meridian", 0, 0, 90, 0, 10001965.7293, 1e-4},
    // One degree along the equator: the semi-major axis 6 378 137 m times pi / 180.
    {"equator_degree", 0, 0, 0, 1, 6378137.0 * M_PI / 180.0, 1e-6},
    {"same_point", 50.1, 8.2, 50.1, 8.2, 0.0, 0.0},
};

class Geodesic : public ::testing::TestWithParam<Reference> {};

TEST_P(Geodesic, MatchesPublishedValues) {
    const Reference& r = GetParam();
    EXPECT_NEAR(netplan::geodesic_m(r.lon1, r.lat1, r.lon2, r.lat2), r.metres, r.tolerance);
    EXPECT_NEAR(netplan::geodesic_m(r.lon2, r.lat2, r.lon1, r.lat1), r.metres, r.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Wgs84, Geodesic, ::testing::ValuesIn(kReferences),
                         [](const auto& info) { return std::string(info.param.name); });

// Every link of the outputs carries its geodesic length rounded to the millimetre: the tables, the
// GeoJSON and the summary's totals per stage agree with one another.
TEST(Lengths, ReachEveryLinkOutput) {
    Scratch s;
    ASSERT_EQ(netplan_test::netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out")).status, 0);
    // Points 4 (8.25, 49.98) and 5 (8.20, 49.90), the first tree link.
    const double m45 = netplan::geodesic_m(8.25, 49.98, 8.20, 49.90);
    const std::string tree = read(s / "out" / "tree.csv");
    EXPECT_EQ(tree.substr(0, tree.find('\n', tree.find('\n') + 1) + 1),
              "id1,id2,cost,length_m,load\n4,5,1," + netplan::format_length_m(m45) + ",1\n");
    EXPECT_EQ(read(s / "out" / "routes.csv").substr(0, 37), "point,predecessor,cost,length_m,load\n");

    const auto geo = nlohmann::json::parse(read(s / "out" / "network.geojson"));
    std::map<std::string, double> km;
    for (const auto& f : geo["features"]) {
        const auto& p = f["properties"];
        if (p["stage"] == "point") continue;
        ASSERT_TRUE(p.contains("length_m")) << p.dump();
        km[p["stage"].get<std::string>()] += p["length_m"].get<double>() / 1000.0;
    }
    const auto sum = nlohmann::json::parse(read(s / "out" / "summary.json"));
    EXPECT_NEAR(sum["lengths_km"]["built"].get<double>(), km["built"], 1e-5);
    EXPECT_NEAR(sum["lengths_km"]["tree"].get<double>(), km["tree"], 1e-5);
    EXPECT_NEAR(sum["lengths_km"]["loops"].get<double>(), km["loop"], 1e-5);
    EXPECT_NEAR(sum["lengths_km"]["routes"].get<double>(), km["route"], 1e-5);  // 4 rows on 4 links

    // Without coordinates no length is written.
    const fs::path in = s.fixture_copy();
    write(in / "points.csv", "id,sup,taille\n1,1,1000\n2,0,200\n3,0,300\n4,0,150\n5,0,100\n6,0,60\n7,0,10\n");
    ASSERT_EQ(netplan_test::netplan("design " + q(in) + " --out " + q(s / "plain")).status, 0);
    EXPECT_EQ(read(s / "plain" / "tree.csv").substr(0, 18), "id1,id2,cost,load\n");
    EXPECT_FALSE(nlohmann::json::parse(read(s / "plain" / "summary.json")).contains("lengths_km"));
}

netplan::LonLatPath path_of(std::initializer_list<std::pair<double, double>> v) {
    netplan::LonLatPath p;
    for (auto [x, y] : v) p.add(x, y);
    return p;
}

// Lines cut where a segment goes the short way across ±180°, each cut at the plate carrée's
// latitude on that meridian, no part of no length.
TEST(Antimeridian, CutsWhereASegmentCrosses) {
    struct Case {
        const char* name;
        netplan::LonLatPath line;
        std::vector<netplan::LonLatPath> parts;
        bool crosses = true;
    };
    const Case cases[] = {
        {"west of it", path_of({{170, 10}, {179.9, 12}}), {path_of({{170, 10}, {179.9, 12}})}, false},
        {"wide but not across", path_of({{-179, 0}, {0, 0}, {179, 0}}), {path_of({{-179, 0}, {0, 0}, {179, 0}})}, false},
        {"eastwards", path_of({{179, 10}, {-179, 20}}), {path_of({{179, 10}, {180, 15}}), path_of({{-180, 15}, {-179, 20}})}},
        {"westwards", path_of({{-179.5, -5}, {179.5, -7}}), {path_of({{-179.5, -5}, {-180, -6}}), path_of({{180, -6}, {179.5, -7}})}},
        {"there and back", path_of({{179, 0}, {-179, 2}, {179, 4}}),
         {path_of({{179, 0}, {180, 1}}), path_of({{-180, 1}, {-179, 2}, {-180, 3}}), path_of({{180, 3}, {179, 4}})}},
        {"from a vertex on 180", path_of({{180, 5}, {-179, 6}}), {path_of({{-180, 5}, {-179, 6}})}},
        {"to a vertex on -180", path_of({{179, 5}, {-180, 6}}), {path_of({{179, 5}, {180, 6}})}},
        {"180 to -180, one place", path_of({{180, 5}, {-180, 5}}), {path_of({{180, 5}, {-180, 5}})}},
        {"cut already", path_of({{179, 1}, {180, 2}, {-180, 2}, {-179, 3}}),
         {path_of({{179, 1}, {180, 2}}), path_of({{-180, 2}, {-179, 3}})}},
    };
    for (const Case& c : cases) {
        const std::vector<netplan::LonLatPath> got = netplan::split_at_antimeridian(c.line);
        ASSERT_EQ(got.size(), c.parts.size()) << c.name;
        for (size_t k = 0; k < got.size(); ++k) {
            ASSERT_EQ(got[k].size(), c.parts[k].size()) << c.name << " part " << k;
            for (size_t v = 0; v < got[k].size(); ++v) {
                EXPECT_NEAR(got[k].lon[v], c.parts[k].lon[v], 1e-12) << c.name << " part " << k << " vertex " << v;
                EXPECT_NEAR(got[k].lat[v], c.parts[k].lat[v], 1e-12) << c.name << " part " << k << " vertex " << v;
            }
        }
        EXPECT_EQ(netplan::crosses_antimeridian(c.line), c.crosses) << c.name;
    }
}

// Of the input links of one key (both ends in either order, and the cost), the first gives the
// line of every row of that key: a straight first link makes the key straight. A row's line is
// read from its first end, and route rows take a built link's before a candidate's.
TEST(LinkLines, TheFirstInputLinkOfAKeyGivesItsLine) {
    netplan::Input in;
    netplan::Points& p = in.points;
    p.has_coordinates = true;
    for (int i = 1; i <= 4; ++i) p.id.push_back(i), p.sup.push_back(0), p.taille.push_back(1), p.lon.push_back(i), p.lat.push_back(0);
    // Candidates: 1-2 cost 1 bent via (1.5, 1), then again via (1.5, -1); 2-3 straight then bent;
    // 3-4 cost 1 bent, cost 2 straight. Built: 1-2 cost 1, straight; 4-1 cost 3 bent via (2.5, 2).
    auto add = [&](netplan::Links& l, netplan::LinkLines& lines, int a, int b, double cost, std::vector<std::pair<double, double>> via) {
        if (!via.empty()) {
            netplan::LinkLine line{a, l.size(), false, {}, {}};
            for (auto [x, y] : via) line.lon.push_back(x), line.lat.push_back(y);
            lines.try_emplace(netplan::LinkKey(a, b, cost), std::move(line));
        }
        l.add(a, b, cost);
    };
    add(in.candidates, in.candidate_lines, 1, 2, 1, {{1.5, 1}});
    add(in.candidates, in.candidate_lines, 2, 1, 1, {{1.5, -1}});
    add(in.candidates, in.candidate_lines, 2, 3, 1, {});
    add(in.candidates, in.candidate_lines, 3, 2, 1, {{2.5, 1}});
    add(in.candidates, in.candidate_lines, 3, 4, 1, {{3.5, 1}});
    add(in.candidates, in.candidate_lines, 3, 4, 2, {});
    add(in.built, in.built_lines, 1, 2, 1, {});
    add(in.built, in.built_lines, 4, 1, 3, {{2.5, 2}});
    netplan::keep_first_lines(in);
    const netplan::LinkPaths paths(in);
    using netplan::LinkSource;
    struct Case {
        LinkSource from;
        int a, b;
        double cost;
        std::vector<double> lon, lat;  // the row's vertices, its points' included
    };
    const Case cases[] = {
        {LinkSource::candidates, 1, 2, 1, {1, 1.5, 2}, {0, 1, 0}},
        {LinkSource::candidates, 2, 1, 1, {2, 1.5, 1}, {0, 1, 0}},  // read from its first end
        {LinkSource::candidates, 2, 3, 1, {2, 3}, {0, 0}},          // a straight link came first
        {LinkSource::candidates, 4, 3, 1, {4, 3.5, 3}, {0, 1, 0}},
        {LinkSource::candidates, 3, 4, 2, {3, 4}, {0, 0}},          // another cost, another key
        {LinkSource::built, 1, 2, 1, {1, 2}, {0, 0}},
        {LinkSource::built, 1, 4, 3, {1, 2.5, 4}, {0, 2, 0}},
        {LinkSource::network, 2, 1, 1, {2, 1}, {0, 0}},             // the straight built link first
        {LinkSource::network, 1, 4, 3, {1, 2.5, 4}, {0, 2, 0}},
        {LinkSource::network, 3, 4, 1, {3, 3.5, 4}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const netplan::LonLatPath got = paths.path(c.from, c.a, c.b, c.cost);
        const std::string row = std::to_string(static_cast<int>(c.from)) + ": " + std::to_string(c.a) + "-" + std::to_string(c.b);
        EXPECT_EQ(got.lon, c.lon) << row;
        EXPECT_EQ(got.lat, c.lat) << row;
        EXPECT_DOUBLE_EQ(paths.length_m(c.from, c.a, c.b, c.cost), netplan::path_length_m(got)) << row;
    }
    EXPECT_EQ(in.candidate_lines.size(), 2u);  // 1-2 and 3-4 at cost 1
    EXPECT_TRUE(in.candidate_lines.at(netplan::LinkKey(1, 2, 1)).behind_built);
}

}  // namespace
