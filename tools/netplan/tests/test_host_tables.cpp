// A host's tables read under the input rules (read_host_tables): the faults only tables can have,
// each refused with the table, the row and the host's label of it, and what tables hold beside the
// rows (lines, other columns, no links). The rules' cases run through it in test_input_rules.cpp.
#include "inputs/input_error.h"
#include "inputs/read_host_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace netplan;

HostWhole ints(std::vector<std::int64_t> v) { return {std::move(v), {}, {}}; }

// Five points with coordinates, four links, two demands.
HostTables base() {
    HostTables t;
    t.points.id = ints({1, 2, 3, 4, 5});
    t.points.sup = ints({1, 0, 0, 0, 1});
    t.points.taille = ints({100, 20, 35, 10, 60});
    t.points.lon = {8.0, 8.1, 8.2, 8.3, 8.4};
    t.points.lat = {50.0, 50.0, 50.1, 50.1, 50.0};
    HostLinks l;
    l.id1 = ints({1, 2, 3, 4});
    l.id2 = ints({2, 3, 4, 5});
    l.cost = {4.0, 3.0, 2.5, 4.5};
    l.built = ints({0, 0, 1, 0});
    t.links = l;
    t.demands.origin = ints({1, 5});
    t.demands.destination = ints({4, 3});
    return t;
}

struct Fault {
    const char* name;
    std::function<void(HostTables&)> change;
    const char* message;  // the whole message, source "tables"
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

const Fault kFaults[] = {
    {"missing_column", [](HostTables& t) { t.points.sup = {}; },
     "tables: points: missing column 'sup' (the columns are id,sup,taille,lon?,lat?,name?)"},
    {"columns_of_two_lengths", [](HostTables& t) { t.points.taille.ints.pop_back(); },
     "tables: points: column 'taille' has 4 rows, the table 5 (allowed: columns of one length)"},
    {"index_of_another_length", [](HostTables& t) { t.demands.index = {7}; },
     "tables: demands: column 'index' has 1 rows, the table 2 (allowed: columns of one length)"},
    {"lon_without_lat", [](HostTables& t) { t.points.lat = {}; },
     "tables: points: lon and lat come together: one of them is missing"},
    {"the_host_labels_rows", [](HostTables& t) {
         t.points.index = {10, 20, 30, 40, 50};
         t.points.sup.ints[2] = 2;
     },
     "tables: points row 3 (index 30), column sup: sup '2' is not 0 or 1 (allowed: 0 or 1, 1 for a hub)"},
    {"repeated_id_names_the_first_row", [](HostTables& t) {
         t.points.index = {10, 20, 30, 40, 50};
         t.points.id.ints[3] = 1;
     },
     "tables: points row 4 (index 40), column id: id '1' is repeated (allowed: each id once; first in points row 1 "
     "(index 10))"},
    {"longitude_off_the_globe", [](HostTables& t) { t.points.lon[1] = 200; },
     "tables: points row 2 (index 1), column lon: lon '200' is outside -180..180 (allowed: degrees of longitude, -180 to 180)"},
    {"latitude_nan", [](HostTables& t) { t.points.lat[0] = std::numeric_limits<double>::quiet_NaN(); },
     "tables: points row 1 (index 0), column lat: lat 'nan' is NaN (allowed: degrees of latitude, -90 to 90)"},
    {"name_with_a_nul", [](HostTables& t) { t.points.name = {"a", std::string("b\0c", 3), "c", "d", "e"}; },
     "tables: points row 2 (index 1), column name: name holds a NUL character (allowed: UTF-8 text without NUL)"},
    {"name_not_utf8", [](HostTables& t) { t.points.name = {"a", "b", "Caf\xE9", "d", "e"}; },
     "tables: points row 3 (index 2), column name: name is not valid UTF-8 (allowed: UTF-8 text without NUL)"},
    {"id_beyond_32_bits", [](HostTables& t) { t.demands.origin.ints[1] = 1LL << 40; },
     "tables: demands row 2 (index 1), column origin: origin '1099511627776' is out of range (allowed: a whole "
     "number from -2147483648 to 2147483647)"},
    {"missing_value_in_a_float_column", [](HostTables& t) {
         t.links->id2 = {{}, {2, 3, std::numeric_limits<double>::quiet_NaN(), 5}, {}};
     },
     "tables: links row 1 (index 0), column id2: id2 '2.0' is a float, not an integer (allowed: a whole number from "
     "-2147483648 to 2147483647)"},
    {"objects_of_both_kinds", [](HostTables& t) {
         t.links->id2 = {{2, 3, 0, 5}, {0, 0, std::numeric_limits<double>::quiet_NaN(), 0}, {false, false, true, false}};
     },
     "tables: links row 3 (index 2), column id2: id2 'nan' is not a whole number (allowed: a whole number from "
     "-2147483648 to 2147483647)"},
    {"objects_without_their_kinds", [](HostTables& t) { t.links->id2 = {{2, 3, 0, 5}, {0, 0, 4.5, 0}, {}}; },
     "tables: links: column 'id2' has 4 integers, 4 floats and 0 kinds (allowed: one of each per row)"},
    {"line_of_one_vertex", [](HostTables& t) {
         t.links->line_lon = {{}, {8.1}, {}, {}};
         t.links->line_lat = {{}, {50.0}, {}, {}};
     },
     "tables: links row 2 (index 1), column geometry: has a line of fewer than two vertices (allowed: a line of two or "
     "more, or none)"},
    {"line_vertex_off_the_globe", [](HostTables& t) {
         t.links->line_lon = {{8.0, 8.05, 8.1}, {}, {}, {}};
         t.links->line_lat = {{50.0, 95.0, 50.0}, {}, {}, {}};
     },
     "tables: links row 1 (index 0), column geometry: the line's vertex 2 latitude 95 is outside -90..90 (allowed: "
     "degrees of latitude, -90 to 90)"},
    {"lines_without_latitudes", [](HostTables& t) { t.links->line_lon = {{}, {}, {}, {}}; },
     "tables: links: the lines have 4 rows of longitudes and 0 of latitudes (allowed: both for every row, or neither)"},
    {"lines_for_points_without_places", [](HostTables& t) {
         t.points.lon = t.points.lat = {};
         t.links->line_lon = t.links->line_lat = {{}, {}, {}, {}};
     },
     "tables: links: links given as lines need points with coordinates (allowed: lon and lat for the points, or links "
     "without lines)"},
    {"no_source_no_prefix", [](HostTables& t) { t.points = {}; }, "points: holds no point (allowed: at least one point)"},
};

class HostTableFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(HostTableFaults, AreRefusedWithTheTableAndRow) {
    HostTables t = base();
    GetParam().change(t);
    const std::string source = std::string(GetParam().name) == "no_source_no_prefix" ? "" : "tables";
    try {
        read_host_tables(t, source);
        ADD_FAILURE() << "read";
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Host, HostTableFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A bent line keeps its vertices between the ends, from id1's end; a straight one (two vertices)
// and a link left out keep none. Without built every link is a candidate.
TEST(HostTables, KeepTheLinesOfBentLinks) {
    HostTables t = base();
    t.links->built = {};
    t.links->id2.ints[3] = 99;  // left out: no point 99
    t.links->line_lon = {{8.0, 8.05, 8.07, 8.1}, {8.1, 8.2}, {}, {8.3, 8.35, 8.4}};
    t.links->line_lat = {{50.0, 50.02, 50.01, 50.0}, {50.0, 50.1}, {}, {50.1, 50.05, 50.0}};
    const Input in = read_host_tables(t, "tables");
    EXPECT_EQ(in.built.size(), 0);
    EXPECT_EQ(in.candidates.size(), 3);
    EXPECT_EQ(in.dropped_links.count, 1);
    EXPECT_EQ(in.dropped_links.first_lines, std::vector<int>{4});
    ASSERT_EQ(in.candidate_lines.size(), 1u);
    const LinkLine& l = in.candidate_lines.at(LinkKey(1, 2, 4.0));
    EXPECT_EQ(l.from, 1);
    EXPECT_EQ(l.link, 0);
    EXPECT_EQ(l.lon, (std::vector<double>{8.05, 8.07}));
    EXPECT_EQ(l.lat, (std::vector<double>{50.02, 50.01}));
}

// The host's other columns are named in one warning per table, as the CSV reader words it; tables
// without links leave the candidates to the caller; the coordinate system is kept.
TEST(HostTables, WarnOfOtherColumnsAndMayHaveNoLinks) {
    HostTables t = base();
    t.links.reset();
    t.points.ignored = {"owner", "geometry"};
    t.demands.ignored = {"weight"};
    t.crs_wkt = "GEOGCRS[\"WGS 84\"]";
    const Input in = read_host_tables(t, "frames");
    EXPECT_FALSE(in.has_links);
    EXPECT_EQ(in.candidates.size(), 0);
    EXPECT_TRUE(in.points.has_coordinates);
    EXPECT_EQ(in.crs_wkt, t.crs_wkt);
    EXPECT_EQ(in.warnings, (std::vector<std::string>{
                               "frames: points: columns 'owner', 'geometry' are not netplan's and ignored (the columns "
                               "are id,sup,taille,lon?,lat?,name?)",
                               "frames: demands: column 'weight' is not netplan's and ignored (the columns are "
                               "origin,destination,volume?)"}));
    EXPECT_EQ(in.demands.size(), 2);
}

}  // namespace
