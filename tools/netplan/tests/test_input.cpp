// Bad input: each case alters one file of the fixture; the run must exit 1 with a message that
// names the file, line and column, and leave no output folder nor temporary folder behind.
#include "support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>

namespace {

using namespace netplan_test;
using nlohmann::json;

// One row of the table below. BadInput writes text over file in a fresh copy of the fixture, then
// looks for where and what separately in the output, so the wording between them is free. Since
// where is joined to the input folder, it must start with the file name. Ending it with a colon
// keeps column 3 from also matching column 31.
struct Bad {
    const char* name;
    const char* file;   // the file replaced
    const char* text;   // its new content
    const char* where;  // the place the message must name, after the input folder
    const char* what;   // and a word of its reason
};

// GoogleTest finds this through the namespace of Bad, so it must stay beside the type. Without it,
// a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Bad& b, std::ostream* os) { *os << b.name; }

const Bad kBad[] = {
    {"missing_column", "points.csv", "id,sup\n1,1\n", "points.csv:1: missing column 'taille'", "columns are id,sup,taille,lon?,lat?,name?"},
    {"missing_beside_another", "points.csv", "id,sup,size\n1,1,5\n", "points.csv:1:", "missing column 'taille' (the columns are id,sup,taille,lon?,lat?,name?; ? marks an optional one; the file's other columns: 'size')"},
    {"semicolon_header", "points.csv", "id;sup;taille\n1;1;5\n", "points.csv:1:1:", "the header looks ';'-separated (allowed: comma-separated fields; the columns are id,sup,taille,lon?,lat?,name?"},
    {"tab_header", "links.csv", "id1\tid2\tcost\tbuilt\n1\t2\t1\t1\n", "links.csv:1:1:", "looks tab-separated (allowed: comma-separated fields"},
    {"semicolon_rows", "demands.csv", "origin,destination\n1;2\n", "demands.csv:2:2:", "missing field 'destination': 1 fields, the header has 2; the row looks ';'-separated"},
    {"repeated_in_another_case", "points.csv", "id,sup,taille,ID\n1,1,5,1\n", "points.csv:1:4:", "column 'id' is repeated (first as column 1)"},
    {"repeated_column", "demands.csv", "origin,origin\n1,2\n", "demands.csv:1:2:", "column 'origin' is repeated"},
    {"extra_field", "links.csv", "id1,id2,cost,built\n1,2,1,1\n2,3,2,0,7\n", "links.csv:3:5:", "extra field"},
    {"missing_field", "points.csv", "id,sup,taille,lon,lat\n1,1,1000,8,50\n2,0,200\n", "points.csv:3:4:", "missing field 'lon'"},
    {"not_a_number", "points.csv", "id,sup,taille\n1,one,10\n", "points.csv:2:2:", "sup 'one' is not a whole number (allowed: 0 or 1, 1 for a hub)"},
    {"sup_with_exponent", "points.csv", "id,sup,taille\n1,1e0,10\n", "points.csv:2:2:", "sup '1e0' is not written in digits (allowed: 0 or 1, 1 for a hub)"},
    {"fraction_as_id", "demands.csv", "origin,destination\n1,2.5\n", "demands.csv:2:2:", "destination '2.5' is not a whole number (allowed: a whole number from -2147483648 to 2147483647)"},
    {"cost_not_a_number", "links.csv", "id1,id2,cost,built\n1,2,1km,1\n", "links.csv:2:3:", "cost '1km' is not a number (allowed: a finite number, 0 or more)"},
    {"id_above_32_bits", "points.csv", "id,sup,taille\n2147483648,0,1\n", "points.csv:2:1:", "id '2147483648' is out of range (allowed: a whole number from -2147483648 to 2147483647)"},
    {"id_below_32_bits", "links.csv", "id1,id2,cost,built\n1,-2147483649,1,0\n", "links.csv:2:2:", "id2 '-2147483649' is out of range (allowed: a whole number from -2147483648 to 2147483647)"},
    {"taille_above_32_bits", "points.csv", "id,sup,taille\n1,0,99999999999\n", "points.csv:2:3:", "taille '99999999999' is out of range (allowed: a whole number, 0 or more, up to 2147483647)"},
    {"taille_beyond_doubles", "points.csv", "id,sup,taille\n1,0,1e999\n", "points.csv:2:3:", "taille '1e999' is out of range (allowed: a whole number, 0 or more, up to 2147483647)"},
    {"taille_beyond_32_bits_in_exponent", "points.csv", "id,sup,taille\n1,0,3e9\n", "points.csv:2:3:", "taille '3e9' is out of range"},
    {"taille_tiny_fraction", "points.csv", "id,sup,taille\n1,0,1e-999\n", "points.csv:2:3:", "taille '1e-999' is not a whole number"},
    {"duplicate_point", "points.csv", "id,sup,taille\n1,1,5\n2,0,5\n1,0,7\n", "points.csv:4:1:", "id '1' is repeated (allowed: each id once; first on line 2)"},
    {"nan_cost", "links.csv", "id1,id2,cost,built\n1,2,1,1\n2,3,nan,0\n", "links.csv:3:3:", "NaN"},
    {"nan_cost_upper", "links.csv", "id1,id2,cost,built\n1,2,NaN,0\n", "links.csv:2:3:", "NaN"},
    {"costs_beyond_double", "links.csv", "id1,id2,cost,built\n1,2,1e308,1\n2,3,1e308,0\n", "links.csv:3:3:", "all costs together must stay finite"},
    {"negative_cost_built", "links.csv", "id1,id2,cost,built\n1,2,-0.5,1\n", "links.csv:2:3:", "cost '-0.5' is negative (allowed: a finite number, 0 or more)"},
    {"negative_taille", "points.csv", "id,sup,taille\n1,1,-1\n", "points.csv:2:3:", "taille '-1' is negative (allowed: a whole number, 0 or more, up to 2147483647)"},
    {"sup_range", "points.csv", "id,sup,taille\n1,2,5\n", "points.csv:2:2:", "sup '2' is not 0 or 1 (allowed: 0 or 1, 1 for a hub)"},
    {"no_point", "points.csv", "id,sup,taille\n\n", "points.csv:", "holds no point (allowed: at least one point)"},
    {"infinite_cost", "links.csv", "id1,id2,cost,built\n1,2,inf,0\n", "links.csv:2:3:", "infinite"},
    {"built_flag", "links.csv", "id1,id2,cost,built\n1,2,1,yes\n", "links.csv:2:4:", "built 'yes'"},
    {"built_flag_range", "links.csv", "id1,id2,cost,built\n1,2,1,2\n", "links.csv:2:4:", "not 0 or 1"},
    {"lon_without_lat", "points.csv", "id,sup,taille,lon\n1,1,5,8\n", "points.csv:1:", "lon and lat"},
    {"latitude_range", "points.csv", "id,sup,taille,lon,lat\n1,1,5,8,91\n", "points.csv:2:5:", "outside -90..90"},
    {"empty_field", "demands.csv", "origin,destination\n1,\n", "demands.csv:2:2:", "is empty"},
    {"unclosed_quote", "links.csv", "id1,id2,cost,built\n1,2,\"1,1\n", "links.csv:2:", "not closed"},
    {"stray_quote", "points.csv", "id,sup,taille\n1,1,5\"0\n", "points.csv:2:3:", "malformed CSV"},
    {"empty_file", "demands.csv", "", "demands.csv:1:", "header row"},
    {"name_not_utf8", "points.csv", "id,sup,taille,name\n1,1,5,Caf\xE9\n", "points.csv:2:4:", "not valid UTF-8"},
};

class BadInput : public ::testing::TestWithParam<Bad> {};

TEST_P(BadInput, NamesThePlaceAndWritesNothing) {
    const Bad& b = GetParam();
    Scratch s;
    const fs::path in = s.fixture_copy();
    // Only this file is replaced. The other files keep the fixture's valid content, so the refusal
    // can come only from the altered one.
    write(in / b.file, b.text);
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
    EXPECT_EQ(r.status, 1) << r.output;
    // The message must give the path as it was passed on the command line, input folder included,
    // and not just the file name.
    EXPECT_NE(r.output.find(in.string() + "/" + b.where), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(b.what), std::string::npos) << r.output;
    // Only the input folder is left in the scratch folder.
    int entries = 0;
    // Each entry other than the input adds 1, so an output folder, or a temporary one left beside
    // it under whatever name, makes the count nonzero.
    for (const auto& e : fs::directory_iterator(s.dir())) entries += e.path() != in;
    EXPECT_EQ(entries, 0);
}

// The case name becomes the last part of the test name. It must therefore be unique in the table
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixture, BadInput, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// Accepted forms: CRLF line ends, a byte order mark, quoted fields, columns in another order and
// any case with surrounding spaces, blank lines; the rows are the fixture's.
TEST(Input, AcceptsOrdinaryCsvVariants) {
    Scratch s;
    const fs::path in = s.fixture_copy();
    // The byte order mark stands directly before the first column name and must not become part of
    // it. The blank line sits between points 2 and 3, and the last row has no line end, yet point
    // 7 must still be read. Links and demands stay the fixture's own.
    write(in / "points.csv",
          "\xEF\xBB\xBF Taille ,\"ID\",Sup\r\n1000,1,1\r\n200,2,0\r\n\r\n300,\"3\",0\r\n150,4,0\r\n"
          "100,5,0\r\n60,6,0\r\n10,7,0");
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;
    // The order of rows is checked too: costs run 1, 2, 2, 3, and of the two links with cost 2,
    // the one between 2 and 3 comes first. A misread id or sup value would change these links or
    // their order.
    EXPECT_EQ(without_length(read(s / "out" / "tree.csv")), "id1,id2,cost\n4,5,1\n2,3,2\n3,4,2\n5,6,3\n");
    EXPECT_EQ(without_length(read(s / "out" / "loops.csv")), "id1,id2,cost\n1,4,5\n1,6,6\n");
}

// The rows of a CSV text, split at commas (the fixture quotes nothing).
std::vector<std::vector<std::string>> rows_of(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(csv);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> r;
        std::istringstream f(line);
        std::string v;
        while (std::getline(f, v, ',')) r.push_back(v);
        rows.push_back(r);
    }
    return rows;
}

// A points.csv (id,sup,taille,lon,lat) as GeoJSON points.
std::string geojson_points(const std::string& csv) {
    json fc = {{"type", "FeatureCollection"}, {"features", json::array()}};
    const auto rows = rows_of(csv);
    for (size_t i = 1; i < rows.size(); ++i)
        fc["features"].push_back({{"type", "Feature"},
                                  {"properties", {{"id", std::stoi(rows[i][0])}, {"sup", std::stoi(rows[i][1])},
                                                  {"taille", std::stoi(rows[i][2])}}},
                                  {"geometry", {{"type", "Point"},
                                                {"coordinates", {std::stod(rows[i][3]), std::stod(rows[i][4])}}}}});
    return fc.dump();
}

// A GeoJSON line from its vertices, with a links.csv row's cost and built.
struct Line {
    std::vector<std::pair<double, double>> vertices;
    std::string cost, built;
};

std::string geojson_lines(const std::vector<Line>& lines) {
    json fc = {{"type", "FeatureCollection"}, {"features", json::array()}};
    for (const auto& [v, cost, built] : lines) {
        json coords = json::array();
        for (auto [x, y] : v) coords.push_back({x, y});
        fc["features"].push_back({{"type", "Feature"},
                                  {"properties", {{"cost", std::stod(cost)}, {"built", std::stoi(built)}}},
                                  {"geometry", {{"type", "LineString"}, {"coordinates", coords}}}});
    }
    return fc.dump();
}

std::string fixture(const char* file) { return read(fs::path(NETPLAN_FIXTURE) / file); }

// Runs the fixture's design once, for the tree and loops other inputs must give.
const std::map<std::string, std::string>& fixture_design() {
    static const std::map<std::string, std::string> d = [] {
        Scratch s;
        const Outcome r = netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out") + " --quiet");
        EXPECT_EQ(r.status, 0) << r.output;
        return std::map<std::string, std::string>{{"tree.csv", without_length(read(s / "out" / "tree.csv"))},
                                                  {"loops.csv", without_length(read(s / "out" / "loops.csv"))}};
    }();
    return d;
}

void expect_fixture_design(const fs::path& out) {
    for (const auto& [file, want] : fixture_design()) EXPECT_EQ(without_length(read(out / file)), want) << file;
}

// Points alone are no design: without --candidates they are refused with the hint to give it, from
// a CSV folder, a points file and a folder of GIS files alike, and designed with it.
TEST(BadInputFolder, PointsAloneAskForCandidates) {
    struct Case {
        const char* name;
        std::function<fs::path(const Scratch&)> make;  // the INPUT
        const char* what;
    };
    const auto csv_folder = [](const Scratch& s) {
        const fs::path in = s.fixture_copy();
        fs::remove(in / "links.csv");
        return in;
    };
    const char* hint = "holds points but no links: give --candidates to make candidate links from the "
                       "points' coordinates (allowed: a links file or layer, or --candidates)";
    const Case cases[] = {
        {"csv folder", csv_folder, hint},
        {"points file", [](const Scratch& s) { return s.fixture_copy() / "points.csv"; }, hint},
        {"geojson folder", [](const Scratch& s) {
             fs::create_directories(s / "in");
             write(s / "in" / "points.geojson", geojson_points(fixture("points.csv")));
             return s / "in";
         }, hint},
        {"csv folder without coordinates", [](const Scratch& s) {
             fs::create_directories(s / "in");
             write(s / "in" / "points.csv", "id,sup,taille\n1,1,5\n2,0,3\n");
             return s / "in";
         }, "holds points but no links (allowed: a links file or layer; --candidates makes candidate links "
            "from coordinates"},
    };
    for (const Case& c : cases) {
        Scratch s;
        const fs::path in = c.make(s);
        const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find("netplan: error: " + in.string() + ": " + c.what), std::string::npos)
            << c.name << "\n" << r.output;
        EXPECT_FALSE(fs::exists(s / "out")) << c.name;
    }
    Scratch s;
    const fs::path in = csv_folder(s);
    const Outcome r = netplan("design " + q(in) + " --candidates --out " + q(s / "out"));
    EXPECT_EQ(r.status, 0) << r.output;
    const Outcome gone = netplan("design " + q(s / "nowhere") + " --out " + q(s / "out2"));
    EXPECT_EQ(gone.status, 1);
    EXPECT_NE(gone.output.find("nowhere: not a folder"), std::string::npos) << gone.output;
}

// Columns of no known name are ignored with a warning that names them, and demands.csv may be
// absent: the design is the fixture's, with no demands.
TEST(Input, ExtraColumnsWarnAndDemandsAreOptional) {
    Scratch s;
    const fs::path in = s.fixture_copy();
    fs::remove(in / "demands.csv");
    std::string points, links;
    for (const auto& r : rows_of(fixture("points.csv"))) {
        std::string line;
        for (const std::string& f : r) line += f + ",";
        points += line + (points.empty() ? "owner" : "x") + "\n";
    }
    for (const auto& r : rows_of(fixture("links.csv"))) {
        std::string line = links.empty() ? "note" : "n";
        for (const std::string& f : r) line += "," + f;
        links += line + (links.empty() ? ",km\n" : ",1.5\n");
    }
    write(in / "points.csv", points);
    write(in / "links.csv", links);
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("netplan: warning: " + (in / "points.csv").string() + ":1:6: column 'owner' is "
                            "not netplan's and ignored (the columns are id,sup,taille,lon?,lat?,name?; ? marks "
                            "an optional one)\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("netplan: warning: " + (in / "links.csv").string() + ":1:1: columns 'note' (1), "
                            "'km' (6) are not netplan's and ignored (the columns are id1,id2,cost,built)\n"),
              std::string::npos) << r.output;
    expect_fixture_design(s / "out");
    EXPECT_EQ(read(s / "out" / "demand_report.csv"),
              "origin,destination,routed,distance,links,volume,survives_link_cut,survives_point_loss\n");
    EXPECT_EQ(json::parse(read(s / "out" / "summary.json"))["input"]["demands"], 0);
}

// Designs a copy of the fixture that `change` changed, into s / "out": the run ends well and warns
// `warning` of `place` (what follows the input folder in the message).
void design_warns(Scratch& s, const std::function<void(const fs::path&)>& change, const std::string& place,
                  const std::string& warning, const std::string& name) {
    const fs::path in = s.fixture_copy();
    change(in);
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
    ASSERT_EQ(r.status, 0) << name << "\n" << r.output;
    EXPECT_NE(r.output.find("netplan: warning: " + in.string() + place + ": " + warning), std::string::npos)
        << name << "\n" << r.output;
}

// Points at one place are named in a warning, whether they come from CSV or from GIS files; many
// such places are summed up after the first few.
TEST(Input, CoincidentPointsAreNamed) {
    std::string points = fixture("points.csv");
    for (const char* row : {"6,0,60,8.05,49.90", "7,0,10,8.40,50.10"})
        points.replace(points.find(row), std::string(row).size(), std::string(row, 7) + "8.10,50.05");
    const std::string three = "3 points share their place (lon, lat) with another point, so links between "
                              "them are 0 m long (ids 2, 6 and 7 at (8.1, 50.05))";
    std::string many = "id,sup,taille,lon,lat\n";  // 7 points at one place, then 6 pairs
    for (int id = 1; id <= 7; ++id) many += std::to_string(id) + ",0,1,1,1\n";
    for (int id = 10; id < 22; ++id) many += std::to_string(id) + ",0,1," + std::to_string(2 + (id - 10) / 2) + ",2\n";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        const char* place;  // after the input folder
        std::string warning;
    };
    const Case cases[] = {
        {"csv", [&](const fs::path& in) { write(in / "points.csv", points); }, "/points.csv", three},
        {"geojson", [&](const fs::path& in) {
             fs::remove(in / "points.csv");
             write(in / "points.geojson", geojson_points(points));
         }, " (points)", three},
        {"many places", [&](const fs::path& in) {
             write(in / "points.csv", many);
             write(in / "links.csv", "id1,id2,cost,built\n");
         }, "/points.csv",
         "19 points share their place (lon, lat) with another point, so links between them are 0 m long (ids 1, "
         "2, 3, 4, 5 and 2 more at (1, 1); ids 10 and 11 at (2, 2); ids 12 and 13 at (3, 2); ids 14 and 15 at "
         "(4, 2); ids 16 and 17 at (5, 2); and 2 more places)\n"},
    };
    for (const Case& c : cases) {
        Scratch s;
        design_warns(s, c.change, c.place, c.warning, c.name);
    }
}

// Links from a point to itself are left out, counted with the links left out and warned about:
// an id1 equal to id2 in CSV, and a GIS line whose two ends snap to one point. The design is the
// fixture's.
TEST(Input, SelfLinksAreLeftOut) {
    std::map<int, std::pair<double, double>> at;  // the fixture's points
    for (const auto& r : rows_of(fixture("points.csv")))
        if (r[0] != "id") at[std::stoi(r[0])] = {std::stod(r[3]), std::stod(r[4])};
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        const char* place;  // after the input folder
        const char* warning;
        int left_out;
    };
    const Case cases[] = {
        {"csv ids", [](const fs::path& in) { write(in / "links.csv", fixture("links.csv") + "3,3,0,1\n"); },
         "/links.csv", "1 link left out, joining a point to itself (line 11)", 2},
        {"gis line", [&](const fs::path& in) {
             fs::remove(in / "links.csv");
             std::vector<Line> lines;
             for (const auto& r : rows_of(fixture("links.csv")))
                 if (r[0] != "id1" && r[1] != "9") lines.push_back({{at[std::stoi(r[0])], at[std::stoi(r[1])]}, r[2], r[3]});
             const auto [x, y] = at[3];
             lines.push_back({{{x, y}, {x, y + 0.00005}, {x, y + 0.0001}}, "0.5", "0"});  // both ends within 50 m of 3
             write(in / "links.geojson", geojson_lines(lines));
         }, " (links)", "1 link left out, joining a point to itself (feature 8)", 1},
    };
    for (const Case& c : cases) {
        Scratch s;
        design_warns(s, c.change, c.place, c.warning, c.name);
        if (HasFatalFailure()) return;
        const json sum = json::parse(read(s / "out" / "summary.json"));
        EXPECT_EQ(sum["input"]["links_left_out"], c.left_out) << c.name;
        EXPECT_EQ(sum["input"]["built_links"].get<int>() + sum["input"]["candidate_links"].get<int>(), 8) << c.name;
        expect_fixture_design(s / "out");
    }
}

}  // namespace
