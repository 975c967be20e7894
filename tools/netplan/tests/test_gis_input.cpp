// GIS inputs: the fixture written by GDAL as a GeoPackage, as a folder of GeoJSON files, as a folder
// of Shapefiles in a projected system with the links as lines snapped to the points, and as a mixed
// folder, designs exactly as its CSV files do; snapping and its limit; the shared input rules and the
// GIS-only faults, each refused with the layer and the feature.
#include "gis_fixtures.h"
#include "support.h"

#include <algorithm>
#include <gdal_utils.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <regex>
#include <tuple>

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

// The file's SHA-256 in hex, by coreutils.
std::string sha256sum(const fs::path& f) {
    FILE* p = popen(("sha256sum " + q(f)).c_str(), "r");
    char b[65] = {};
    const size_t n = p ? fread(b, 1, 64, p) : 0;
    if (p) pclose(p);
    return std::string(b, n);
}

struct Format {
    const char* name;
    std::function<fs::path(const Scratch&)> make;  // returns the INPUT to give netplan
    std::vector<std::string> files;                // the files read, as the summary names them
};

// What ogr2ogr makes of a folder of GeoJSON files: one GeoPackage, whose points layer has the id
// property as its feature id column (and no id attribute).
fs::path ogr2ogr_from_geojson(const Scratch& s) {
    fs::create_directories(s / "json");
    GisFile("GeoJSON", (s / "json" / "points.geojson").string()).add(point_layer(4326));
    GisFile("GeoJSON", (s / "json" / "links.geojson").string()).add({"links", links()});
    GisFile("GeoJSON", (s / "json" / "demands.geojson").string()).add({"demands", demands()});
    for (const char* name : {"points", "links", "demands"}) {
        GDALDatasetH src = GDALOpenEx((s / "json" / (std::string(name) + ".geojson")).string().c_str(), GDAL_OF_VECTOR,
                                      nullptr, nullptr, nullptr);
        CPLStringList args;
        for (const char* a : {"-f", "GPKG", "-nln", name}) args.AddString(a);
        if (std::string(name) != "points") args.AddString("-update");
        GDALVectorTranslateOptions* o = GDALVectorTranslateOptionsNew(args.List(), nullptr);
        const bool first = std::string(name) == "points";
        GDALDatasetH dst = first ? nullptr : GDALOpenEx((s / "in.gpkg").string().c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE,
                                                        nullptr, nullptr, nullptr);
        GDALDatasetH out = GDALVectorTranslate(first ? (s / "in.gpkg").string().c_str() : nullptr, dst, 1, &src, o, nullptr);
        GDALVectorTranslateOptionsFree(o);
        if (!out) throw std::runtime_error("ogr2ogr failed for " + std::string(name));
        GDALClose(out);
        GDALClose(src);
    }
    return s / "in.gpkg";
}

void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

const Format kFormats[] = {
    {"geopackage", [](const Scratch& s) {
         GisFile g("GPKG", (s / "in.gpkg").string());
         g.add(point_layer(4326));
         g.add({"links", links()});
         g.add({"demands", demands()});
         return s / "in.gpkg";
     }, {"in.gpkg"}},
    {"geopackage_by_ogr2ogr_from_geojson", ogr2ogr_from_geojson, {"in.gpkg"}},
    {"geojson_folder", [](const Scratch& s) {
         fs::create_directories(s / "in");
         GisFile("GeoJSON", (s / "in" / "points.geojson").string()).add(point_layer(4326));
         GisFile("GeoJSON", (s / "in" / "links.geojson").string()).add({"links", links()});
         GisFile("GeoJSON", (s / "in" / "demands.geojson").string()).add({"demands", demands()});
         return s / "in";
     }, {"points.geojson", "links.geojson", "demands.geojson"}},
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
     }, {"points.shp", "points.shx", "points.dbf", "points.prj", "links.shp", "links.shx", "links.dbf", "links.prj",
         "demands.dbf"}},
    {"mixed_folder_csv_points", [](const Scratch& s) {
         fs::create_directories(s / "in");
         fs::copy_file(kFixture / "points.csv", s / "in" / "points.csv");
         fs::copy_file(kFixture / "demands.csv", s / "in" / "demands.csv");
         GisFile("GeoJSON", (s / "in" / "links.geojson").string()).add(line_layer(4326, 0.0001));
         return s / "in";
     }, {"points.csv", "links.geojson", "demands.csv"}},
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
    // The digest of every file read, a Shapefile's side files too.
    std::vector<std::string> files;
    for (const auto& [name, file] : sum["input"]["files"].items()) {
        files.push_back(name);
        const fs::path f = fs::is_directory(in) ? in / name : in.parent_path() / name;
        EXPECT_EQ(file["sha256"], sha256sum(f)) << name;
    }
    std::vector<std::string> want = GetParam().files;
    std::sort(want.begin(), want.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, want);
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

// The shared rules' tables, as text.
std::map<std::string, Table> rule_tables() {
    static const json cases = json::parse(read(fs::path(NETPLAN_INPUT_RULES)));
    std::map<std::string, Table> t;
    for (const char* file : {"points", "links", "demands"})
        for (const json& row : cases["base"][file]) {
            std::vector<std::string> r = row.get<std::vector<std::string>>();
            if (t[file].header.empty()) t[file].header = r;
            else t[file].rows.push_back(r);
        }
    return t;
}

// The fields a case changes, its own last: (row from 1, column, value).
std::vector<std::tuple<int, std::string, std::string>> changes(const json& c) {
    std::vector<std::tuple<int, std::string, std::string>> ch;
    for (const json& a : c.value("also", json::array()))
        ch.emplace_back(a["row"].get<int>(), a.value("column", c["column"].get<std::string>()), a["value"].get<std::string>());
    ch.emplace_back(c["row"].get<int>(), c["column"].get<std::string>(), c["value"].get<std::string>());
    return ch;
}

std::map<std::string, Table> changed_tables(const json& c) {
    std::map<std::string, Table> t = rule_tables();
    Table& f = t[c["file"].get<std::string>()];
    if (c.contains("rows")) f.rows.clear();
    else
        for (const auto& [row, column, value] : changes(c)) f.rows[row - 1][f.column(column)] = value;
    return t;
}

bool is_number(const std::string& v, const char* pattern) { return std::regex_match(v, std::regex(pattern)); }

// A GIS format the shared rules run through, written as a host of that format would write a case's
// values; `file` is where the layer of each table is, `first_fid` the feature id of its first row.
struct RuleHost {
    const char* name;
    std::function<fs::path(const Scratch&, const json& c)> write;  // returns the INPUT
    std::function<fs::path(const Scratch&, const std::string& table)> file;
    int first_fid;
    bool keeps_empty_layers = true;  // false: GDAL cannot open a file of no feature (FlatGeobuf)
};

void PrintTo(const RuleHost& h, std::ostream* os) { *os << h.name; }

// A folder of one file per table in `driver`, every attribute text; with `places`, each feature a
// point (a format that keeps no feature without a geometry), ignored but in the points.
fs::path text_folder(const Scratch& s, const json& c, const char* driver, const char* ext, bool places = false) {
    fs::create_directories(s / "in");
    for (const auto& [name, table] : changed_tables(c)) {
        LayerPlan p{name, table, places ? Shape::point : Shape::none, 4326, false};
        if (places) p.coords = [](size_t r) { return std::vector<std::pair<double, double>>{{8 + 0.01 * r, 50}}; };
        if (places) p.options = {"SPATIAL_INDEX=NO"};  // FlatGeobuf: the features in the table's order
        GisFile(driver, (s / "in" / (name + ext)).string()).add(p);
    }
    return s / "in";
}

const RuleHost kRuleHosts[] = {
    {"geopackage_text",
     [](const Scratch& s, const json& c) {
         GisFile g("GPKG", (s / "in.gpkg").string());
         for (const auto& [name, table] : changed_tables(c)) g.add({name, table, Shape::none, 4326, false});
         return s / "in.gpkg";
     },
     [](const Scratch& s, const std::string&) { return s / "in.gpkg"; }, 1},
    // INTEGER and REAL columns, each value stored as SQLite stores the literal: a number where it
    // reads as one ('1.5' in an INTEGER column stays a real), text otherwise ('nan', '12abc').
    {"geopackage_typed",
     [](const Scratch& s, const json& c) {
         GisFile g("GPKG", (s / "in.gpkg").string());
         for (const auto& [name, table] : rule_tables()) g.add({name, table});
         const std::string file = c["file"];
         if (c.contains("rows")) g.sql("DELETE FROM \"" + file + "\"");
         else
             for (const auto& [row, column, value] : changes(c))
                 g.sql("UPDATE \"" + file + "\" SET \"" + column + "\" = " +
                       (is_number(value, R"([+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?)") ? value : "'" + value + "'") +
                       " WHERE fid = " + std::to_string(row));
         return s / "in.gpkg";
     },
     [](const Scratch& s, const std::string&) { return s / "in.gpkg"; }, 1},
    // JSON numbers where the text is one, as written (so 1.7976931348623157e308 stays exact), and
    // strings otherwise; points have a place (GeoJSON layers are layers of geometries), and each
    // feature its id (else GDAL takes the id attribute for it).
    {"geojson_folder",
     [](const Scratch& s, const json& c) {
         fs::create_directories(s / "in");
         for (const auto& [name, table] : changed_tables(c)) {
             std::string text = "{\"type\": \"FeatureCollection\", \"features\": [";
             for (size_t r = 0; r < table.rows.size(); ++r) {
                 const std::string place = "{\"type\": \"Point\", \"coordinates\": [" + std::to_string(8 + 0.01 * r) + ", 50]}";
                 text += std::string(r ? ", " : "") + "{\"type\": \"Feature\", \"id\": " + std::to_string(r) + ", \"geometry\": " +
                         (name == "points" ? place : "null") + ", \"properties\": {";
                 for (size_t k = 0; k < table.header.size(); ++k) {
                     const std::string& v = table.rows[r][k];
                     text += (k ? ", \"" : "\"") + table.header[k] + "\": " +
                             (is_number(v, R"(-?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?)") ? v : json(v).dump());
                 }
                 text += "}}";
             }
             write(s / "in" / (name + ".geojson"), text + "]}");
         }
         return s / "in";
     },
     [](const Scratch& s, const std::string& t) { return s / "in" / (t + ".geojson"); }, 0},
    {"shapefile_folder", [](const Scratch& s, const json& c) { return text_folder(s, c, "ESRI Shapefile", ".dbf"); },
     [](const Scratch& s, const std::string& t) { return s / "in" / (t + ".dbf"); }, 0},
    {"flatgeobuf_folder", [](const Scratch& s, const json& c) { return text_folder(s, c, "FlatGeobuf", ".fgb", true); },
     [](const Scratch& s, const std::string& t) { return s / "in" / (t + ".fgb"); }, 0, false},
};

// Every refused case of the shared rules, in every GIS format: the run stops and names the file,
// the layer, the feature and what is allowed.
class SharedRules : public ::testing::TestWithParam<RuleHost> {};

TEST_P(SharedRules, RefusedWithTheLayerAndFeature) {
    const json cases = json::parse(read(fs::path(NETPLAN_INPUT_RULES)));
    const RuleHost& h = GetParam();
    for (const char* kind : {"refused", "refused_several", "refused_text"})
        for (const json& c : cases[kind]) {
            if (c.contains("rows") && !h.keeps_empty_layers) continue;
            // A case of a writing (2.0 for 2), not of a value: not for fields that hold the value.
            if (c.contains("readers") && std::find(c["readers"].begin(), c["readers"].end(), "gis") == c["readers"].end())
                continue;
            Scratch s;
            const fs::path in = h.write(s, c);
            const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
            const std::string name = c["name"], file = c["file"];
            EXPECT_EQ(r.status, 1) << name << "\n" << r.output;
            std::string place = "netplan: error: " + h.file(s, file).string() + ": layer '" + file + "'";
            if (c.contains("row"))
                place += ", feature " + std::to_string(c["row"].get<int>() - 1 + h.first_fid) + ": " +
                         c["column"].get<std::string>() + " ";
            EXPECT_NE(r.output.find(place), std::string::npos) << name << "\n" << place << "\n" << r.output;
            EXPECT_NE(r.output.find("allowed"), std::string::npos) << name << "\n" << r.output;
            EXPECT_NE(r.output.find(c["allowed"].get<std::string>()), std::string::npos) << name << "\n" << r.output;
            EXPECT_FALSE(fs::exists(s / "out")) << name;
        }
}

TEST_P(SharedRules, DroppedAreCountedAndWarnedAbout) {
    const json cases = json::parse(read(fs::path(NETPLAN_INPUT_RULES)));
    const RuleHost& h = GetParam();
    for (const json& c : cases["dropped"]) {
        Scratch s;
        const Outcome r = netplan("design " + q(h.write(s, c)) + " --out " + q(s / "out"));
        const std::string name = c["name"];
        ASSERT_EQ(r.status, 0) << name << "\n" << r.output;
        const std::string why = c["reason"] == "self-link" ? "joining a point to itself"
                                                           : "naming a point that is not in the points";
        EXPECT_NE(r.output.find("left out, " + why + " (feature " +
                                std::to_string(c["row"].get<int>() - 1 + h.first_fid) + ")"),
                  std::string::npos) << name << "\n" << r.output;
        const json sum = json::parse(read(s / "out" / "summary.json"));
        EXPECT_EQ(sum["input"][c["file"] == "links" ? "links_left_out" : "demands_left_out"], 1) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Gis, SharedRules, ::testing::ValuesIn(kRuleHosts),
                         [](const auto& info) { return std::string(info.param.name); });

// Faults only GIS files can have.
struct GisFault {
    const char* name;
    std::function<void(const Scratch&)> make;  // writes s / "in.gpkg" or the folder s / "in"
    const char* input;                          // "in.gpkg" or "in"
    const char* expected;                       // in the message, after the input's path
};

void PrintTo(const GisFault& f, std::ostream* os) { *os << f.name; }

// The fixture as a GeoPackage with these points and links, then the SQL statement run on it.
void gpkg_with(const Scratch& s, LayerPlan pts, LayerPlan lnk = {"links", links()}, const std::string& sql = "") {
    GisFile g("GPKG", (s / "in.gpkg").string());
    g.add(pts);
    g.add(lnk);
    g.add({"demands", demands()});
    if (!sql.empty()) g.sql(sql);
}

LayerPlan named_points() {
    LayerPlan p = point_layer(4326);
    p.table.header.push_back("name");
    for (auto& r : p.table.rows) r.push_back("a point");
    return p;
}

// A folder of the fixture's links and demands and this points.vrt.
void vrt_folder(const Scratch& s, const std::string& source) {
    fs::create_directories(s / "in");
    fs::copy_file(kFixture / "links.csv", s / "in" / "links.csv");
    fs::copy_file(kFixture / "demands.csv", s / "in" / "demands.csv");
    write(s / "in" / "points.vrt", "<OGRVRTDataSource><OGRVRTLayer name=\"points\"><SrcDataSource>" + source +
                                       "</SrcDataSource></OGRVRTLayer></OGRVRTDataSource>\n");
}

constexpr const char* kNotRead = ": is in GDAL's format OGR_VRT (VRT - Virtual Datasource), which netplan does not "
                                 "read (allowed: GeoPackage, Shapefile, GeoJSON, CSV, FlatGeobuf, OpenStreetMap";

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
    // Formats that read other files or addresses are not opened at all.
    {"vrt_of_itself", [](const Scratch& s) { vrt_folder(s, (s / "in" / "points.vrt").string()); }, "in/points.vrt", kNotRead},
    {"vrt_of_a_file_outside",
     [](const Scratch& s) {
         fs::copy_file(kFixture / "points.csv", s / "outside.csv");
         vrt_folder(s, (s / "outside.csv").string());
     },
     "in/points.vrt", kNotRead},
    {"vrt_of_an_address", [](const Scratch& s) { vrt_folder(s, "/vsicurl/http://127.0.0.1:9/points.csv"); },
     "in/points.vrt", kNotRead},
    // A GeoPackage's values as stored, not as the column's type would make them.
    {"text_with_a_nul", [](const Scratch& s) {
         gpkg_with(s, named_points(), {"links", links()}, "UPDATE points SET name = 'a' || char(0) || 'b' WHERE fid = 2");
     },
     "in.gpkg", ": layer 'points', feature 2: name holds a NUL character (allowed: UTF-8 text without NUL)"},
    {"binary_id", [](const Scratch& s) {
         gpkg_with(s, point_layer(4326), {"links", links()}, "UPDATE points SET id = X'01' WHERE fid = 3");
     },
     "in.gpkg", ": layer 'points', feature 3: id is not a whole number"},
    // Feature ids taken as point ids are 32-bit ids too.
    {"feature_id_beyond_32_bits",
     [](const Scratch& s) {
         ogr2ogr_from_geojson(s);
         GisFile g("GPKG", (s / "in.gpkg").string(), true);
         g.sql("UPDATE points SET id = 4294967296 WHERE id = 3");
     },
     "in.gpkg", ": layer 'points', feature 4294967296: has the feature id 4294967296 (id), which is the point's id "
                "and is outside the 32-bit range (allowed: -2147483648 to 2147483647)"},
    // A Shapefile's number field holding '2x': GDAL reads 2 and warns.
    {"shapefile_number_with_a_letter",
     [](const Scratch& s) {
         fs::create_directories(s / "in");
         fs::copy_file(kFixture / "links.csv", s / "in" / "links.csv");
         fs::copy_file(kFixture / "demands.csv", s / "in" / "demands.csv");
         GisFile("ESRI Shapefile", (s / "in" / "points.shp").string()).add(point_layer(4326));
         std::string dbf = read(s / "in" / "points.dbf");
         const size_t header = static_cast<unsigned char>(dbf[8]) | static_cast<unsigned char>(dbf[9]) << 8;
         const size_t record = static_cast<unsigned char>(dbf[10]) | static_cast<unsigned char>(dbf[11]) << 8;
         const size_t id = header + record + 1, width = static_cast<unsigned char>(dbf[32 + 16]);
         dbf.replace(id, width, dbf.substr(id + 1, width - 1) + "x");  // the second record's id, "2" -> "2x"
         write(s / "in" / "points.dbf", dbf);
     },
     "in/points.shp", ": layer 'points', feature 1: cannot be read as stored (GDAL: Value '2x' of field points.id "
                      "parsed incompletely to integer 2."},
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

namespace {

// A GeoPackage cost column declared INTEGER whose values SQLite keeps as reals: the costs are read
// whole, not truncated to the column's type, and design as the same costs in CSV files do.
TEST(GisInput, ReadsRealsInAnIntegerColumnWhole) {
    Scratch s;
    fs::create_directories(s / "csv");
    Table l = links();
    std::string csv = "id1,id2,cost,built\n";
    for (auto& r : l.rows) csv += r[0] + "," + r[1] + "," + r[2] + ".25," + r[3] + "\n";
    write(s / "csv" / "links.csv", csv);
    fs::copy_file(kFixture / "points.csv", s / "csv" / "points.csv");
    fs::copy_file(kFixture / "demands.csv", s / "csv" / "demands.csv");
    LayerPlan integer_costs{"links", l};
    integer_costs.integers = {"cost"};
    gpkg_with(s, point_layer(4326), integer_costs, "UPDATE links SET cost = cost + 0.25");
    for (const char* in : {"csv", "in.gpkg"}) ASSERT_EQ(netplan("design " + q(s / in) + " --out " + q(s / (std::string(in) + ".out"))).status, 0);
    const json want = json::parse(read(s / "csv.out" / "summary.json")), got = json::parse(read(s / "in.gpkg.out" / "summary.json"));
    EXPECT_EQ(got["costs"], want["costs"]);
    EXPECT_EQ(without_length(read(s / "in.gpkg.out" / "tree.csv")), without_length(read(s / "csv.out" / "tree.csv")));
}

// A GeoPackage of a few kilobytes whose points layer is a view of a cross join: `rows` x `rows`
// points, each with the name `name_sql` (an SQL expression).
fs::path cross_join(const Scratch& s, int rows, const std::string& name_sql) {
    Table base{{"n", "lon", "lat"}, {}};
    for (int i = 0; i < rows; ++i) base.rows.push_back({std::to_string(i), std::to_string(8 + 0.001 * i), std::to_string(50 + 0.001 * i)});
    GisFile g("GPKG", (s / "in.gpkg").string());
    g.add({"base", base});
    g.sql("CREATE VIEW points AS SELECT a.fid * " + std::to_string(rows) + " + b.fid AS fid, a.fid * " +
          std::to_string(rows) + " + b.fid AS id, 0 AS sup, 1 AS taille, a.lon AS lon, b.lat AS lat, " + name_sql +
          " AS name FROM base a, base b");
    g.sql("INSERT INTO gpkg_contents (table_name, data_type, identifier) VALUES ('points', 'attributes', 'points')");
    return s / "in.gpkg";
}

TEST(GisInput, RefusesALayerOfMoreFeaturesThanAllowed) {
    Scratch s;
    const fs::path in = cross_join(s, 40, "'p'");  // 1600 points
    const Outcome ok = netplan("candidates " + q(in) + " --out " + q(s / "links.csv") + " --max-features 1600");
    EXPECT_EQ(ok.status, 0) << ok.output;
    for (const char* cmd : {"candidates", "design --candidates"}) {
        const Outcome r = netplan(std::string(cmd) + " " + q(in) + " --out " + q(s / "out") + " --max-features 1599");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("netplan: error: " + in.string() + ": layer 'points' holds more than 1599 features "
                                "(allowed: at most --max-features"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(s / "out"));
    }
    EXPECT_NE(netplan("design --help").output.find("--max-features"), std::string::npos);
}

// Memory runs out (here under a limit of the address space) reading names of a megabyte each: a
// message that says so, not the exception's name, and nothing written.
TEST(GisInput, SaysWhenMemoryRunsOut) {
#ifdef NETPLAN_SANITIZED
    GTEST_SKIP() << "AddressSanitizer aborts where memory runs out, and needs more address space than the limit";
#endif
    Scratch s;
    const fs::path in = cross_join(s, 40, "printf('%.*c', 1000000, 'x')");
    for (const char* cmd : {"candidates", "design --candidates"}) {
        const Outcome r = netplan_after("ulimit -v 400000;", std::string(cmd) + " " + q(in) + " --out " + q(s / "out"));
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("netplan: error: out of memory: this input needs more memory than the system gives"),
                  std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("bad_alloc"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(s / "out"));
    }
}

// Attributes netplan does not read are ignored, with one warning per layer.
TEST(GisInput, WarnsOfIgnoredAttributes) {
    Scratch s;
    LayerPlan p = named_points(), l{"links", links()};
    p.table.header.push_back("owner");
    for (auto& r : p.table.rows) r.push_back("town");
    l.table.header.insert(l.table.header.end(), {"colour", "width"});
    for (auto& r : l.table.rows) r.insert(r.end(), {"red", "2"});
    gpkg_with(s, p, l);
    const Outcome r = netplan("design " + q(s / "in.gpkg") + " --out " + q(s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string f = "netplan: warning: " + (s / "in.gpkg").string();
    EXPECT_NE(r.output.find(f + ": layer 'points': attribute 'owner' ignored (netplan reads id,sup,taille,lon?,lat?,name?"),
              std::string::npos) << r.output;
    EXPECT_NE(r.output.find(f + ": layer 'links': attributes 'colour', 'width' ignored (netplan reads id1?,id2?,cost,built"),
              std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("layer 'demands': attribute"), std::string::npos) << r.output;
}

// A name holding a NUL is refused by the CSV reader too (the GeoPackage's case is among the faults
// above), with its place.
TEST(GisInput, CsvNameWithANulIsRefused) {
    Scratch s;
    fs::create_directories(s / "in");
    fs::copy_file(kFixture / "links.csv", s / "in" / "links.csv");
    fs::copy_file(kFixture / "demands.csv", s / "in" / "demands.csv");
    std::string out;  // the points with a name column: "a point", then "a\0b" from the second row on
    std::istringstream lines(read(kFixture / "points.csv"));
    int n = 0;
    for (std::string line; std::getline(lines, line); ++n)
        out += line + (n == 0 ? ",name" : n == 1 ? ",a point" : std::string(",a\0b", 4)) + "\n";
    write(s / "in" / "points.csv", out);
    const Outcome r = netplan("design " + q(s / "in") + " --out " + q(s / "out"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("netplan: error: " + (s / "in" / "points.csv").string() + ":3:6: name holds a NUL character "
                            "(allowed: UTF-8 text without NUL)"), std::string::npos) << r.output;
}

}  // namespace
