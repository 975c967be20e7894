// Geodesic lengths on WGS 84 against published values, and the length_m the outputs carry.
#include "geodesy/geodesic.h"
#include "geodesy/link_lengths.h"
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
              "id1,id2,cost,length_m\n4,5,1," + netplan::format_length_m(m45) + "\n");
    EXPECT_EQ(read(s / "out" / "routes.csv").substr(0, 32), "point,predecessor,cost,length_m\n");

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
    EXPECT_EQ(read(s / "plain" / "tree.csv").substr(0, 13), "id1,id2,cost\n");
    EXPECT_FALSE(nlohmann::json::parse(read(s / "plain" / "summary.json")).contains("lengths_km"));
}

}  // namespace
