// design.gpkg against the CSV outputs of the same run; link lines through every output; design.gpkg
// in another coordinate system; `netplan candidates` and `design --candidates`; the bundled example
// as a GeoPackage and from its points alone.
#include "base/geodesic.h"
#include "base/link_lengths.h"
#include "gis_fixtures.h"
#include "support.h"

#include <cpl_minixml.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <limits>

namespace {

using namespace netplan_test;
using nlohmann::json;

const fs::path kFixture = NETPLAN_FIXTURE;
const fs::path kExample = NETPLAN_EXAMPLE;

Outcome run_netplan(const std::string& args) { return netplan_test::netplan(args); }

GDALDatasetUniquePtr open(const fs::path& f) {
    GDALAllRegister();
    return GDALDatasetUniquePtr(GDALDataset::Open(f.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

// A layer's features as CSV text in the order of `columns` (reals in their shortest form).
std::string as_csv(OGRLayer* l, const std::vector<std::string>& columns) {
    std::string out;
    for (size_t c = 0; c < columns.size(); ++c) out += (c ? "," : "") + columns[c];
    out += "\n";
    l->ResetReading();
    while (OGRFeatureUniquePtr f{l->GetNextFeature()}) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const int i = f->GetFieldIndex(columns[c].c_str());
            std::string v = "?";
            if (i >= 0) {
                char b[32];
                if (f->GetFieldDefnRef(i)->GetType() == OFTReal) {
                    auto [p, ec] = std::to_chars(b, b + sizeof b, f->GetFieldAsDouble(i));
                    v.assign(b, p);
                } else {
                    v = f->GetFieldAsString(i);
                }
            }
            out += (c ? "," : "") + v;
        }
        out += "\n";
    }
    return out;
}

TEST(DesignGpkg, HoldsTheCsvOutputsStyled) {
    Scratch s;
    ASSERT_EQ(run_netplan("design " + q(kFixture) + " --out " + q(s / "out")).status, 0);
    auto ds = open(s / "out" / "design.gpkg");
    ASSERT_TRUE(ds);
    const std::vector<std::string> link = {"id1", "id2", "cost", "length_m", "load"};
    EXPECT_EQ(as_csv(ds->GetLayerByName("tree"), link), read(s / "out" / "tree.csv"));
    EXPECT_EQ(as_csv(ds->GetLayerByName("loops"), link), read(s / "out" / "loops.csv"));
    EXPECT_EQ(as_csv(ds->GetLayerByName("routes"), {"point", "predecessor", "cost", "length_m", "load"}),
              read(s / "out" / "routes.csv"));
    EXPECT_EQ(as_csv(ds->GetLayerByName("built"), link), "id1,id2,cost,length_m,load\n1,2,1,9070.805,0\n");
    EXPECT_EQ(as_csv(ds->GetLayerByName("points"), {"id", "sup", "taille", "hub", "on_loop"}),
              "id,sup,taille,hub,on_loop\n1,1,1000,1,1\n2,0,200,0,1\n3,0,300,0,1\n4,0,150,0,1\n"
              "5,0,100,0,1\n6,0,60,0,1\n7,0,10,0,0\n");
    EXPECT_EQ(as_csv(ds->GetLayerByName("unrouted_demands"), {"origin", "destination", "reason"}),
              "origin,destination,reason\n3,3,same_point\n7,1,no_path\n");

    for (const char* name : {"points", "built", "tree", "loops", "routes", "unrouted_demands"}) {
        OGRLayer* l = ds->GetLayerByName(name);
        ASSERT_TRUE(l) << name;
        ASSERT_TRUE(l->GetSpatialRef()) << name;
        EXPECT_STREQ(l->GetSpatialRef()->GetAuthorityCode(nullptr), "4326") << name;
    }
    // Geometries: point 4 where points.csv puts it; a route row drawn from its predecessor.
    OGRLayer* pts = ds->GetLayerByName("points");
    pts->SetAttributeFilter("id = 4");
    OGRFeatureUniquePtr p4{pts->GetNextFeature()};
    ASSERT_TRUE(p4);
    EXPECT_EQ(p4->GetGeometryRef()->toPoint()->getX(), 8.25);
    EXPECT_EQ(p4->GetGeometryRef()->toPoint()->getY(), 49.98);
    OGRLayer* routes = ds->GetLayerByName("routes");
    routes->ResetReading();
    OGRFeatureUniquePtr r1{routes->GetNextFeature()};  // 1,6: from point 6 (8.05, 49.90) to 1
    const OGRLineString* line = r1->GetGeometryRef()->toLineString();
    EXPECT_EQ(line->getX(0), 8.05);
    EXPECT_EQ(line->getX(1), 8.00);

    // One default style per layer, in QGIS's table, as well-formed QML and SLD.
    OGRLayer* st = ds->GetLayerByName("layer_styles");
    ASSERT_TRUE(st);
    std::set<std::string> styled;
    while (OGRFeatureUniquePtr f{st->GetNextFeature()}) {
        styled.insert(f->GetFieldAsString("f_table_name"));
        EXPECT_EQ(f->GetFieldAsInteger("useAsDefault"), 1);
        EXPECT_STREQ(f->GetFieldAsString("f_geometry_column"), "geom");
        for (const char* doc : {"styleQML", "styleSLD"}) {
            CPLXMLNode* x = CPLParseXMLString(f->GetFieldAsString(doc));
            EXPECT_TRUE(x) << f->GetFieldAsString("f_table_name") << " " << doc;
            CPLDestroyXMLNode(x);
        }
    }
    EXPECT_EQ(styled, (std::set<std::string>{"points", "built", "tree", "loops", "routes", "unrouted_demands"}));
    EXPECT_STREQ(ds->GetLayerByName("tree")->GetGeometryColumn(), "geom");

    // Without coordinates: the same layers, null geometries, no length.
    const fs::path flat = s.fixture_copy("flat");
    write(flat / "points.csv", "id,sup,taille\n1,1,1000\n2,0,200\n3,0,300\n4,0,150\n5,0,100\n6,0,60\n7,0,10\n");
    ASSERT_EQ(run_netplan("design " + q(flat) + " --out " + q(s / "flat_out")).status, 0);
    auto plain = open(s / "flat_out" / "design.gpkg");
    OGRLayer* tree = plain->GetLayerByName("tree");
    EXPECT_EQ(tree->GetFeatureCount(), 4);
    EXPECT_LT(tree->GetLayerDefn()->GetFieldIndex("length_m"), 0);
    tree->ResetReading();
    OGRFeatureUniquePtr t1{tree->GetNextFeature()};
    EXPECT_EQ(t1->GetGeometryRef(), nullptr);
}

// Four points and link lines in WGS 84 degrees, or in `epsg`: a built line 1-2 and a candidate
// 3-2 bent through vertices between their ends (3-2 drawn from 3), a straight candidate 3-4 and a
// bent 4-1. The tree is 3-2, 3-4, the loop 4-1; demand 1-3 routes over 2 (rows 2-1 and 3-2).
struct Bent {
    using Line = std::vector<std::pair<double, double>>;
    const std::vector<std::pair<double, double>> points{{8.00, 50.00}, {8.30, 50.00}, {8.30, 49.80}, {8.00, 49.80}};
    const std::vector<Line> lines{{{8.00, 50.00}, {8.10, 50.20}, {8.20, 50.20}, {8.30, 50.00}},
                                  {{8.30, 49.80}, {8.40, 49.90}, {8.30, 50.00}},
                                  {{8.30, 49.80}, {8.00, 49.80}},
                                  {{8.00, 49.80}, {7.90, 49.90}, {8.00, 50.00}}};
    static double length_m(const Line& l) {
        double m = 0;
        for (size_t v = 1; v < l.size(); ++v) m += netplan::geodesic_m(l[v - 1].first, l[v - 1].second, l[v].first, l[v].second);
        return m;
    }
    fs::path write(const fs::path& file, int epsg) const {
        auto at = [&](std::pair<double, double> p) { return epsg == 4326 ? p : project(p.first, p.second, epsg); };
        GisFile g("GPKG", file.string());
        LayerPlan pts{"points", {{"id", "sup", "taille"}, {{"1", "1", "500"}, {"2", "0", "200"}, {"3", "0", "300"}, {"4", "0", "100"}}},
                      Shape::point, epsg};
        pts.coords = [&](size_t r) { return std::vector<std::pair<double, double>>{at(points[r])}; };
        LayerPlan links{"links", {{"cost", "built"}, {{"5", "1"}, {"2", "0"}, {"2", "0"}, {"9", "0"}}}, Shape::line, epsg};
        links.coords = [&](size_t r) {
            Line l;
            for (auto v : lines[r]) l.push_back(at(v));
            return l;
        };
        g.add(pts);
        g.add(links);
        g.add({"demands", {{"origin", "destination"}, {{"1", "3"}}}});
        g.close();
        return file;
    }
};

// Each link keeps its input line in every output and is measured along it: the tables, the
// summary's totals, network.geojson (a route row drawn from its predecessor, so 3-2 reversed),
// design.svg and design.gpkg.
TEST(LinkLines, KeptAndMeasuredInEveryOutput) {
    Scratch s;
    const Bent b;
    const Outcome r = run_netplan("design " + q(b.write(s / "bent.gpkg", 4326)) + " --out " + q(s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;
    const double m12 = Bent::length_m(b.lines[0]), m32 = Bent::length_m(b.lines[1]), m34 = Bent::length_m(b.lines[2]),
                 m41 = Bent::length_m(b.lines[3]);
    ASSERT_GT(m12, 1.5 * netplan::geodesic_m(8.0, 50.0, 8.3, 50.0));  // bent enough to tell apart
    using netplan::format_length_m;
    EXPECT_EQ(read(s / "out" / "tree.csv"), "id1,id2,cost,length_m,load\n3,2,2," + format_length_m(m32) + ",1\n3,4,2," +
                                                format_length_m(m34) + ",0\n");
    EXPECT_EQ(read(s / "out" / "loops.csv"), "id1,id2,cost,length_m,load\n4,1,9," + format_length_m(m41) + ",0\n");
    EXPECT_EQ(read(s / "out" / "routes.csv"), "point,predecessor,cost,length_m,load\n2,1,5," + format_length_m(m12) +
                                                  ",1\n3,2,2," + format_length_m(m32) + ",1\n");
    const json km = json::parse(read(s / "out" / "summary.json"))["lengths_km"];
    EXPECT_NEAR(km["built"].get<double>(), m12 / 1000, 1e-6);
    EXPECT_NEAR(km["tree"].get<double>(), (m32 + m34) / 1000, 1e-6);
    EXPECT_NEAR(km["loops"].get<double>(), m41 / 1000, 1e-6);
    EXPECT_NEAR(km["routes"].get<double>(), (m12 + m32) / 1000, 1e-6);

    auto coordinates = [](Bent::Line l, bool reversed) {
        if (reversed) std::reverse(l.begin(), l.end());
        json c = json::array();
        for (auto [x, y] : l) c.push_back({x, y});
        return c;
    };
    std::map<std::string, json> drawn;  // "stage a-b" -> coordinates
    const json geo = json::parse(read(s / "out" / "network.geojson"));
    for (const auto& f : geo["features"]) {
        const json& p = f["properties"];
        if (p["stage"] == "point") continue;
        const bool route = p["stage"] == "route";
        ASSERT_EQ(f["geometry"]["type"], "LineString");
        drawn[p["stage"].get<std::string>() + " " + std::to_string(p[route ? "point" : "id1"].get<int>()) + "-" +
              std::to_string(p[route ? "predecessor" : "id2"].get<int>())] = f["geometry"]["coordinates"];
    }
    EXPECT_EQ(drawn["built 1-2"], coordinates(b.lines[0], false));
    EXPECT_EQ(drawn["tree 3-2"], coordinates(b.lines[1], false));
    EXPECT_EQ(drawn["tree 3-4"], coordinates(b.lines[2], false));
    EXPECT_EQ(drawn["loop 4-1"], coordinates(b.lines[3], false));
    EXPECT_EQ(drawn["route 2-1"], coordinates(b.lines[0], false));  // from predecessor 1
    EXPECT_EQ(drawn["route 3-2"], coordinates(b.lines[1], true));   // from predecessor 2

    // design.svg draws the bent lines whole, inside its map (900 px wide, under a 48 px title)
    // though the line 1-2 bulges north of every point.
    const std::string svg = read(s / "out" / "design.svg");
    const double height = std::stod(svg.substr(svg.find("height=\"") + 8));
    int bent = 0;
    for (size_t at = svg.find("<polyline points=\""); at != std::string::npos; at = svg.find("<polyline points=\"", at + 1), ++bent) {
        std::istringstream pts(svg.substr(at + 18, svg.find('"', at + 18) - at - 18));
        double x = 0, y = 0;
        char comma = 0;
        int vertices = 0;
        for (; pts >> x >> comma >> y; ++vertices) {
            EXPECT_GE(x, 0);
            EXPECT_LE(x, 900);
            EXPECT_GE(y, 0);
            EXPECT_LE(y, height - 48);
        }
        EXPECT_GE(vertices, 3);
    }
    EXPECT_EQ(bent, 3 + 2);  // built 1-2, tree 3-2, loop 4-1; the routes' casings of 1-2 and 3-2

    auto ds = open(s / "out" / "design.gpkg");
    ASSERT_TRUE(ds);
    EXPECT_EQ(as_csv(ds->GetLayerByName("built"), {"id1", "id2", "cost", "length_m", "load"}),
              "id1,id2,cost,length_m,load\n1,2,5," + format_length_m(m12) + ",1\n");
    EXPECT_EQ(as_csv(ds->GetLayerByName("routes"), {"point", "predecessor", "cost", "length_m", "load"}),
              read(s / "out" / "routes.csv"));
    OGRLayer* built = ds->GetLayerByName("built");
    built->ResetReading();
    OGRFeatureUniquePtr f{built->GetNextFeature()};
    const OGRLineString* line = f->GetGeometryRef()->toLineString();
    ASSERT_EQ(line->getNumPoints(), 4);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(line->getX(v), b.lines[0][v].first) << v;
        EXPECT_EQ(line->getY(v), b.lines[0][v].second) << v;
    }
}

// A line cut at ±180° as RFC 7946 asks (network.geojson writes it so) reads back as one link
// line; parts that do not meet there are refused.
TEST(LinkLines, CutAtTheAntimeridianReadBack) {
    Scratch s;
    const fs::path in = s / "pacific";
    fs::create_directories(in);
    write(in / "points.geojson", R"({"type": "FeatureCollection", "features": [
        {"type": "Feature", "properties": {"id": 1, "sup": 1, "taille": 10}, "geometry": {"type": "Point", "coordinates": [179.5, -16.0]}},
        {"type": "Feature", "properties": {"id": 2, "sup": 0, "taille": 10}, "geometry": {"type": "Point", "coordinates": [-179.0, -17.0]}}]})");
    const std::string cut = R"([[[179.5, -16.0], [179.8, -16.5], [180.0, -16.7]], [[-180.0, -16.7], [-179.0, -17.0]]])";
    auto links = [&](const std::string& coordinates) {
        write(in / "links.geojson", R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"cost": 1, "built": 0},
            "geometry": {"type": "MultiLineString", "coordinates": )" + coordinates + "}}]}");
    };
    links(cut);
    Outcome r = run_netplan("design " + q(in) + " --out " + q(s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;
    const double m = netplan::geodesic_m(179.5, -16.0, 179.8, -16.5) + netplan::geodesic_m(179.8, -16.5, 180.0, -16.7) +
                     netplan::geodesic_m(-180.0, -16.7, -179.0, -17.0);  // the cut's two vertices are one place
    EXPECT_EQ(read(s / "out" / "tree.csv"), "id1,id2,cost,length_m,load\n1,2,1," + netplan::format_length_m(m) + ",0\n");
    const json geo = json::parse(read(s / "out" / "network.geojson"));
    for (const json& f : geo["features"]) {
        if (f["properties"]["stage"] != "tree") continue;
        EXPECT_EQ(f["geometry"]["type"], "MultiLineString");
        const json& c = f["geometry"]["coordinates"];
        EXPECT_EQ(c, json::parse(cut));  // as it came
    }

    // Refused, naming the file, the feature and what is allowed.
    const std::pair<const char*, const char*> refused[] = {
        {R"([[[179.5, -16.0], [180.0, -16.7]], [[-180.0, -16.2], [-179.0, -17.0]]])", "parts that meet at \xC2\xB1" "180"},
        {R"([[[179.5, -16.0], [179.9, -16.7]], [[-179.9, -16.7], [-179.0, -17.0]]])", "parts that meet at \xC2\xB1" "180"},
        {R"([[[179.5, -16.0], [179.8, -96.5], [-179.0, -17.0]]])", "the line's vertex 2 latitude -96.5"},
    };
    for (const auto& [coordinates, why] : refused) {
        links(coordinates);
        r = run_netplan("design " + q(in) + " --out " + q(s / "no"));
        EXPECT_EQ(r.status, 1) << coordinates;
        EXPECT_NE(r.output.find("links.geojson"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(why), std::string::npos) << r.output;
    }
}

// --crs: design.gpkg in the points layer's own system or in an EPSG one, lengths unchanged (always
// geodesic), network.geojson in WGS 84; the choice is recorded; unknown systems are refused.
TEST(DesignGpkg, InTheCoordinateSystemChosen) {
    Scratch s;
    const Bent b;
    const fs::path utm = b.write(s / "utm.gpkg", 32632);
    struct Case {
        fs::path input;
        const char* crs;  // nullptr: the default
        const char* code;
        int epsg;         // of the expected coordinates
    };
    const Case cases[] = {
        {utm, nullptr, "4326", 4326},
        {utm, "input", "32632", 32632},
        {utm, "epsg:3035", "3035", 3035},
        {kFixture, "input", "4326", 4326},  // CSV: WGS 84
    };
    std::string lengths;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.crs ? c.crs : "default") + " " + c.input.filename().string());
        const fs::path out = s / ("out-" + std::string(c.crs ? c.crs : "default") + c.input.extension().string());
        const Outcome r = run_netplan("design " + q(c.input) + " --out " + q(out) + (c.crs ? std::string(" --crs ") + c.crs : ""));
        ASSERT_EQ(r.status, 0) << r.output;
        const json sum = json::parse(read(out / "summary.json"));
        EXPECT_EQ(sum["options"]["crs"], c.crs && std::string(c.crs) == "input" ? "input" : c.crs ? "EPSG:3035" : "EPSG:4326");
        auto ds = open(out / "design.gpkg");
        for (const char* layer : {"points", "built", "tree", "loops", "routes", "unrouted_demands"})
            EXPECT_STREQ(ds->GetLayerByName(layer)->GetSpatialRef()->GetAuthorityCode(nullptr), c.code) << layer;
        const json geo = json::parse(read(out / "network.geojson"));
        EXPECT_LE(std::fabs(geo["features"][0]["geometry"]["coordinates"][0].get<double>()), 180.0);
        if (c.input != utm) continue;
        // Point 1 and the vertices of the built line where the system puts them.
        OGRLayer* pts = ds->GetLayerByName("points");
        pts->SetAttributeFilter("id = 1");
        OGRFeatureUniquePtr p1{pts->GetNextFeature()};
        const auto want = c.epsg == 4326 ? b.points[0] : project(b.points[0].first, b.points[0].second, c.epsg);
        EXPECT_NEAR(p1->GetGeometryRef()->toPoint()->getX(), want.first, c.epsg == 4326 ? 1e-9 : 1e-4);
        EXPECT_NEAR(p1->GetGeometryRef()->toPoint()->getY(), want.second, c.epsg == 4326 ? 1e-9 : 1e-4);
        OGRLayer* built = ds->GetLayerByName("built");
        built->ResetReading();
        OGRFeatureUniquePtr f{built->GetNextFeature()};
        const OGRLineString* line = f->GetGeometryRef()->toLineString();
        ASSERT_EQ(line->getNumPoints(), 4);
        const auto v1 = c.epsg == 4326 ? b.lines[0][1] : project(b.lines[0][1].first, b.lines[0][1].second, c.epsg);
        EXPECT_NEAR(line->getX(1), v1.first, c.epsg == 4326 ? 1e-9 : 1e-4);
        EXPECT_NEAR(line->getY(1), v1.second, c.epsg == 4326 ? 1e-9 : 1e-4);
        const std::string l = as_csv(ds->GetLayerByName("tree"), {"id1", "id2", "length_m"});
        if (lengths.empty()) lengths = l;
        EXPECT_EQ(l, lengths);
    }

    for (const char* bad : {"EPSG:999999", "EPSG:5773", "EPSG:", "EPSG:-4326", "WGS84", "Input", "EPSG:4326x"}) {
        const Outcome r = run_netplan("design " + q(kFixture) + " --out " + q(s / "no") + " --crs '" + bad + "'");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.output.find("--crs"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(s / "no"));
    }
}

// `netplan candidates` writes a links.csv that designs as `design --candidates` does in one go;
// the input's built links come first and stay built, and no candidate repeats them.
TEST(CandidatesCommand, WritesALinksFileThatDesignsAsInOneGo) {
    Scratch s;
    const fs::path in = s.fixture_copy();
    write(in / "links.csv", "id1,id2,cost,built\n1,2,1,1\n");
    Outcome r = run_netplan("candidates " + q(in) + " --out " + q(s / "links.csv") + " --neighbours 3 --cost-fixed 1");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string links = read(s / "links.csv");
    EXPECT_EQ(links.substr(0, links.find('\n', 19) + 1), "id1,id2,cost,built\n1,2,1,1\n");
    EXPECT_EQ(links.find("\n1,2,", 20), std::string::npos);
    EXPECT_EQ(links.find("\n2,1,"), std::string::npos);

    ASSERT_EQ(run_netplan("design " + q(in) + " --candidates --neighbours 3 --cost-fixed 1 --out " + q(s / "one_go")).status, 0);
    fs::copy_file(s / "links.csv", in / "links.csv", fs::copy_options::overwrite_existing);
    ASSERT_EQ(run_netplan("design " + q(in) + " --out " + q(s / "two_steps")).status, 0);
    for (const char* f : {"tree.csv", "loops.csv", "routes.csv"})
        EXPECT_EQ(read(s / "one_go" / f), read(s / "two_steps" / f)) << f;

    // Refused: candidates given already, and points without coordinates.
    r = run_netplan("design " + q(kFixture) + " --candidates --out " + q(s / "no"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("holds 7 candidate links already"),
              std::string::npos) << r.output;
    write(in / "points.csv", "id,sup,taille\n1,1,1000\n2,0,200\n");
    r = run_netplan("candidates " + q(in) + " --out " + q(s / "no.csv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("the points have none"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(s / "no.csv"));
    EXPECT_EQ(run_netplan("candidates " + q(in) + " --out x.csv --neighbours -1").status, 2);
    const std::string points = read(in / "points.csv");  // never written over
    r = run_netplan("candidates " + q(in) + " --out " + q(in / "points.csv"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("is the input's points file"), std::string::npos) << r.output;
    EXPECT_EQ(read(in / "points.csv"), points);
}

// The bundled example: its GeoPackage (made from its CSV by make_gpkg.sh) designs as its CSV files
// do, and from its points alone its tree is within 0.1% of the complete graph's minimum spanning
// tree (with cost = length, the tree over the candidates is that tree).
TEST(Example, GeoPackageAndCandidatesFromThePointsAlone) {
    Scratch s;
    ASSERT_EQ(std::system(("'" + (kExample / "make_gpkg.sh").string() + "' " + q(s / "gpkg") + " >/dev/null").c_str()), 0);
    ASSERT_EQ(run_netplan("design " + q(kExample) + " --stop-points 80 --out " + q(s / "csv")).status, 0);
    ASSERT_EQ(run_netplan("design " + q(s / "gpkg" / "regional.gpkg") + " --stop-points 80 --out " + q(s / "gis")).status, 0);
    for (const char* f : {"tree.csv", "loops.csv", "routes.csv"}) EXPECT_EQ(read(s / "gis" / f), read(s / "csv" / f)) << f;

    const Outcome r = run_netplan("design " + q(s / "gpkg" / "regional-points.gpkg") + " --candidates --stop-points 80 --out " +
                              q(s / "cand"));
    ASSERT_EQ(r.status, 0) << r.output;
    const json sum = json::parse(read(s / "cand" / "summary.json"));

    const Table p = read_table((kExample / "points.csv").string());
    const int n = static_cast<int>(p.rows.size());
    std::vector<double> lon(n), lat(n), best(n, std::numeric_limits<double>::infinity());
    for (int i = 0; i < n; ++i) {
        lon[i] = std::stod(p.rows[i][p.column("lon")]);
        lat[i] = std::stod(p.rows[i][p.column("lat")]);
    }
    std::vector<bool> done(n, false);
    best[0] = 0;
    double mst_km = 0;
    for (int step = 0; step < n; ++step) {
        int u = -1;
        for (int i = 0; i < n; ++i)
            if (!done[i] && (u < 0 || best[i] < best[u])) u = i;
        done[u] = true;
        mst_km += best[u] / 1000.0;
        for (int v = 0; v < n; ++v)
            if (!done[v]) best[v] = std::min(best[v], netplan::geodesic_m(lon[u], lat[u], lon[v], lat[v]));
    }
    const double tree_km = sum["lengths_km"]["tree"].get<double>();
    EXPECT_LE(std::abs(tree_km - mst_km), 0.001 * mst_km) << tree_km << " km against " << mst_km << " km";
    EXPECT_NEAR(sum["stages"]["kruskal"]["cost"].get<double>(), mst_km, 1e-6 * mst_km);
    EXPECT_EQ(sum["stages"]["kruskal"]["links"], n - 1);
}

}  // namespace
