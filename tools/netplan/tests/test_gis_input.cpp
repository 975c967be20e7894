// GIS inputs: the fixture written by GDAL as a GeoPackage, as a folder of GeoJSON files, as a folder
// of Shapefiles in a projected system with the links as lines snapped to the points, and as a mixed
// folder, designs exactly as its CSV files do; snapping and its limit; the shared input rules and the
// GIS-only faults, each refused with the layer and the feature.
#include "gis_fixtures.h"
#include "support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace {

using namespace netplan_test;
using nlohmann::json;

const fs::path kFixture = NETPLAN_FIXTURE;

Table points() { return read_table((kFixture / "points.csv").string()); }
Table links() { return read_table((kFixture / "links.csv").string()); }
Table demands() { return read_table((kFixture / "demands.csv").string()); }

// Point i's lon/lat, by its id, from the fixture.
std::pair<double, double> lon_lat(const Table& p, const std::string& id) {
    for (const auto& r : p.rows)
        if (r[p.column("id")] == id) return {std::stod(r[p.column("lon")]), std::stod(r[p.column("lat")])};
    throw std::runtime_error("no point " + id);
}

LayerPlan point_layer(int epsg) {
    LayerPlan s{"points", points(), Shape::point, epsg};
    s.skip = {"lon", "lat"};
    const Table t = s.table;
    s.coords = [t, epsg](size_t r) {
        const double lon = std::stod(t.rows[r][t.column("lon")]), lat = std::stod(t.rows[r][t.column("lat")]);
        return std::vector<std::pair<double, double>>{epsg == 4326 ? std::pair{lon, lat} : project(lon, lat, epsg)};
    };
    return s;
}

// The links as lines from point id1 to point id2, each end moved `off` degrees north; the row
// naming no point is left out (a line must end at a point).
LayerPlan line_layer(int epsg, double off = 0.0) {
    LayerPlan s{"links", links(), Shape::line, epsg};
    std::erase_if(s.table.rows, [](const auto& r) { return r[1] == "9"; });
    s.skip = {"id1", "id2"};
    const Table t = s.table, p = points();
    s.coords = [t, p, epsg, off](size_t r) {
        std::vector<std::pair<double, double>> v;
        for (int c : {0, 1}) {
            auto [lon, lat] = lon_lat(p, t.rows[r][c]);
            v.push_back(epsg == 4326 ? std::pair{lon, lat + off} : project(lon, lat + off, epsg));
        }
        return v;
    };
    return s;
}

struct Format {
    const char* name;
    std::function<fs::path(const Scratch&)> make;  // returns the INPUT to give netplan
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

const Format kFormats[] = {
    {"geopackage", [](const Scratch& s) {
         GisFile g("GPKG", (s / "in.gpkg").string());
         g.add(point_layer(4326));
         g.add({"links", links()});
         g.add({"demands", demands()});
         return s / "in.gpkg";
     }},
    {"geojson_folder", [](const Scratch& s) {
         fs::create_directories(s / "in");
         GisFile("GeoJSON", (s / "in" / "points.geojson").string()).add(point_layer(4326));
         GisFile("GeoJSON", (s / "in" / "links.geojson").string()).add({"links", links()});
         GisFile("GeoJSON", (s / "in" / "demands.geojson").string()).add({"demands", demands()});
         return s / "in";
     }},
    // Lambert azimuthal equal-area of Europe (metres), read through the .prj files; the points'
    // attributes in capitals, as many GIS tools write them.
    {"shapefiles_projected_lines", [](const Scratch& s) {
         fs::create_directories(s / "in");
         LayerPlan p = point_layer(3035);
         for (std::string& h : p.table.header)
             for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         p.skip = {"LON", "LAT"};
         GisFile("ESRI Shapefile", (s / "in" / "points.shp").string()).add(p);
         GisFile("ESRI Shapefile", (s / "in" / "links.shp").string()).add(line_layer(3035));
         GisFile("ESRI Shapefile", (s / "in" / "demands.dbf").string()).add({"demands", demands()});
         return s / "in";
     }},
    {"mixed_folder_csv_points", [](const Scratch& s) {
         fs::create_directories(s / "in");
         fs::copy_file(kFixture / "points.csv", s / "in" / "points.csv");
         fs::copy_file(kFixture / "demands.csv", s / "in" / "demands.csv");
         GisFile("GeoJSON", (s / "in" / "links.geojson").string()).add(line_layer(4326, 0.0001));
         return s / "in";
     }},
};

// The length_m column of a table, and the table without it.
std::vector<double> lengths(const std::string& table) {
    std::vector<double> m;
    std::istringstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) m.push_back(std::stod(line.substr(line.rfind(',') + 1)));
    return m;
}

class GisInput : public ::testing::TestWithParam<Format> {};

TEST_P(GisInput, DesignsAsTheCsvFilesDo) {
    Scratch s;
    ASSERT_EQ(netplan("design " + q(kFixture) + " --out " + q(s / "csv")).status, 0);
    const fs::path in = GetParam().make(s);
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "gis"));
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* f : {"tree.csv", "loops.csv", "routes.csv"}) {
        const std::string want = read(s / "csv" / f), got = read(s / "gis" / f);
        EXPECT_EQ(without_length(got), without_length(want)) << f;
        const std::vector<double> a = lengths(want), b = lengths(got);
        ASSERT_EQ(a.size(), b.size()) << f;
        for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 0.002) << f << " row " << i + 1;
    }
    const json sum = json::parse(read(s / "gis" / "summary.json"));
    EXPECT_EQ(sum["input"]["points"], 7);
    EXPECT_EQ(sum["input"]["demands"], 4);
    EXPECT_FALSE(sum["input"]["files"].empty());  // the digests of the files read
    for (const auto& [name, file] : sum["input"]["files"].items()) EXPECT_EQ(file["sha256"].get<std::string>().size(), 64u) << name;
}

INSTANTIATE_TEST_SUITE_P(Fixture, GisInput, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// Link lines end about 11 m north of their points: they snap within the default 50 m and within
// --snap-m 12, not within 10, and the message names the layer, the feature and the distance.
TEST(GisInput, SnapsLineEndsWithinTheLimit) {
    Scratch s;
    GisFile g("GPKG", (s / "in.gpkg").string());
    g.add(point_layer(4326));
    g.add(line_layer(4326, 0.0001));
    g.add({"demands", demands()});
    g.close();
    ASSERT_EQ(netplan("design " + q(kFixture) + " --out " + q(s / "csv")).status, 0);
    for (const char* ok : {"", "--snap-m 12"}) {
        const Outcome r = netplan("design " + q(s / "in.gpkg") + " --out " + q(s / "out") + " " + ok);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(without_length(read(s / "out" / "tree.csv")), without_length(read(s / "csv" / "tree.csv")));
    }
    fs::remove_all(s / "out");
    const Outcome r = netplan("design " + q(s / "in.gpkg") + " --out " + q(s / "out") + " --snap-m 10");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("netplan: error: " + (s / "in.gpkg").string() + ": layer 'links', feature 1: "
                            "the line's first end"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("11.1 m from the nearest point (id 1), farther than --snap-m 10"), std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(s / "out"));
}

// The rules every host shares, on a GeoPackage of text attributes: each refused case names the
// file, the layer, the feature (a GeoPackage numbers them from 1, as the rows) and what is allowed.
TEST(GisInput, RefusesWhatTheSharedRulesRefuse) {
    const json cases = json::parse(read(fs::path(NETPLAN_INPUT_RULES)));
    const json& base = cases["base"];
    auto table = [&](const char* file) {
        Table t;
        for (const json& row : base[file]) {
            std::vector<std::string> r = row.get<std::vector<std::string>>();
            if (t.header.empty()) t.header = r;
            else t.rows.push_back(r);
        }
        return t;
    };
    auto run = [&](const json& c, Scratch& s) {
        std::map<std::string, Table> t = {{"points", table("points")}, {"links", table("links")},
                                          {"demands", table("demands")}};
        Table& changed = t[c["file"].get<std::string>()];
        if (c.contains("rows")) changed.rows.clear();
        else changed.rows[c["row"].get<int>() - 1][changed.column(c["column"])] = c["value"].get<std::string>();
        GisFile g("GPKG", (s / "in.gpkg").string());
        for (const char* name : {"points", "links", "demands"}) g.add({name, t[name], Shape::none, 4326, false});
        g.close();
        return netplan("design " + q(s / "in.gpkg") + " --out " + q(s / "out"));
    };
    for (const json& c : cases["refused"]) {
        Scratch s;
        const Outcome r = run(c, s);
        const std::string name = c["name"];
        EXPECT_EQ(r.status, 1) << name << "\n" << r.output;
        EXPECT_NE(r.output.find((s / "in.gpkg").string() + ": layer '" + c["file"].get<std::string>() + "'"),
                  std::string::npos) << name << "\n" << r.output;
        if (c.contains("row")) {
            EXPECT_NE(r.output.find("feature " + std::to_string(c["row"].get<int>()) + ": " +
                                    c["column"].get<std::string>() + " '"), std::string::npos)
                << name << "\n" << r.output;
        }
        EXPECT_NE(r.output.find("allowed"), std::string::npos) << name << "\n" << r.output;
        EXPECT_NE(r.output.find(c["allowed"].get<std::string>()), std::string::npos) << name << "\n" << r.output;
        EXPECT_FALSE(fs::exists(s / "out")) << name;
    }
    for (const json& c : cases["dropped"]) {
        Scratch s;
        const Outcome r = run(c, s);
        const std::string name = c["name"];
        ASSERT_EQ(r.status, 0) << name << "\n" << r.output;
        const std::string why = c["reason"] == "self-link" ? "joining a point to itself"
                                                           : "naming a point that is not in the points";
        EXPECT_NE(r.output.find("left out, " + why + " (feature " + std::to_string(c["row"].get<int>()) + ")"),
                  std::string::npos) << name << "\n" << r.output;
        const json sum = json::parse(read(s / "out" / "summary.json"));
        EXPECT_EQ(sum["input"][c["file"] == "links" ? "links_left_out" : "demands_left_out"], 1) << name;
    }
}

// Faults only GIS files can have.
struct GisFault {
    const char* name;
    std::function<void(const Scratch&)> make;  // writes s / "in.gpkg" or the folder s / "in"
    const char* input;                          // "in.gpkg" or "in"
    const char* expected;                       // in the message, after the input's path
};

void PrintTo(const GisFault& f, std::ostream* os) { *os << f.name; }

void gpkg_with(const Scratch& s, LayerPlan pts, LayerPlan lnk = {"links", links()}) {
    GisFile g("GPKG", (s / "in.gpkg").string());
    g.add(pts);
    g.add(lnk);
    g.add({"demands", demands()});
}

const GisFault kFaults[] = {
    {"line_as_point",
     [](const Scratch& s) {
         LayerPlan p = point_layer(4326);
         p.shape = Shape::line;
         p.coords = [](size_t) { return std::vector<std::pair<double, double>>{{8, 50}, {8.1, 50}}; };
         gpkg_with(s, p);
     },
     "in.gpkg", ": layer 'points', feature 1: has a Line String geometry (allowed: a point)"},
    {"projected_without_system",  // metres given as degrees: the layer declares no system
     [](const Scratch& s) {
         fs::create_directories(s / "in");
         fs::copy_file(kFixture / "links.csv", s / "in" / "links.csv");
         fs::copy_file(kFixture / "demands.csv", s / "in" / "demands.csv");
         LayerPlan p = point_layer(3035);
         GisFile("ESRI Shapefile", (s / "in" / "points.shp").string()).add(p);
         fs::remove(s / "in" / "points.prj");
     },
     "in/points.shp", ": layer 'points', feature 0: the point longitude"},
    {"missing_attribute",
     [](const Scratch& s) {
         LayerPlan p = point_layer(4326);
         p.skip.push_back("taille");
         gpkg_with(s, p);
     },
     "in.gpkg", ": layer 'points': missing attribute 'taille'"},
    {"links_without_ends",
     [](const Scratch& s) {
         LayerPlan l{"links", links()};
         l.skip = {"id1", "id2"};
         gpkg_with(s, point_layer(4326), l);
     },
     "in.gpkg", ": layer 'links': missing attributes 'id1', 'id2' (allowed: the ends as attributes id1, id2, or line geometries)"},
    {"two_files_for_points",
     [](const Scratch& s) {
         fs::create_directories(s / "in");
         fs::copy_file(kFixture / "points.csv", s / "in" / "points.csv");
         GisFile("GeoJSON", (s / "in" / "points.geojson").string()).add(point_layer(4326));
     },
     "in", ": holds points.csv and points.geojson (allowed: one file named points)"},
    {"not_a_gis_file", [](const Scratch& s) { write(s / "in.gpkg", "SQLite format 3\0 but no more"); },
     "in.gpkg", ": cannot be read as a GIS file"},
    {"real_id_not_whole",
     [](const Scratch& s) {
         LayerPlan l{"links", links()};
         l.reals = {"id1"};
         l.table.rows[2][0] = "2.5";
         gpkg_with(s, point_layer(4326), l);
     },
     "in.gpkg", ": layer 'links', feature 3: id1 '2.5' is not a whole number"},
};

class GisFaults : public ::testing::TestWithParam<GisFault> {};

TEST_P(GisFaults, AreRefusedWithTheLayerAndFeature) {
    Scratch s;
    GetParam().make(s);
    const fs::path in = s / GetParam().input;
    const Outcome r = netplan("design " + q(fs::exists(s / "in") ? s / "in" : s / "in.gpkg") + " --out " + q(s / "out"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("netplan: error: " + in.string() + GetParam().expected), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(s / "out"));
}

INSTANTIATE_TEST_SUITE_P(Gis, GisFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
