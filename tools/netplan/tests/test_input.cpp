// Bad input: each case alters one file of the fixture; the run must exit 1 with a message that
// names the file, line and column, and leave no output folder nor temporary folder behind.
#include "support.h"

#include <gtest/gtest.h>

namespace {

using namespace netplan_test;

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
    {"unknown_column", "links.csv", "id1,id2,cost,built,owner\n1,2,1,1,x\n", "links.csv:1:5:", "unknown column 'owner'"},
    {"unknown_and_missing", "points.csv", "id,sup,size\n1,1,5\n", "points.csv:1:3:", "unknown column 'size'; missing column 'taille'"},
    {"repeated_in_another_case", "points.csv", "id,sup,taille,ID\n1,1,5,1\n", "points.csv:1:4:", "column 'id' is repeated (first as column 1)"},
    {"repeated_column", "demands.csv", "origin,origin\n1,2\n", "demands.csv:1:2:", "column 'origin' is repeated"},
    {"extra_field", "links.csv", "id1,id2,cost,built\n1,2,1,1\n2,3,2,0,7\n", "links.csv:3:5:", "extra field"},
    {"missing_field", "points.csv", "id,sup,taille,lon,lat\n1,1,1000,8,50\n2,0,200\n", "points.csv:3:4:", "missing field 'lon'"},
    {"not_a_number", "points.csv", "id,sup,taille\n1,one,10\n", "points.csv:2:2:", "sup 'one' is not a whole number"},
    {"fraction_as_id", "demands.csv", "origin,destination\n1,2.5\n", "demands.csv:2:2:", "not a whole number"},
    {"cost_not_a_number", "links.csv", "id1,id2,cost,built\n1,2,1km,1\n", "links.csv:2:3:", "cost '1km' is not a number"},
    {"id_above_32_bits", "points.csv", "id,sup,taille\n2147483648,0,1\n", "points.csv:2:1:", "32-bit range"},
    {"id_below_32_bits", "links.csv", "id1,id2,cost,built\n1,-2147483649,1,0\n", "links.csv:2:2:", "32-bit range"},
    {"taille_above_32_bits", "points.csv", "id,sup,taille\n1,0,99999999999\n", "points.csv:2:3:", "32-bit range"},
    {"duplicate_point", "points.csv", "id,sup,taille\n1,1,5\n2,0,5\n1,0,7\n", "points.csv:4:1:", "repeated (first on line 2)"},
    {"nan_cost", "links.csv", "id1,id2,cost,built\n1,2,1,1\n2,3,nan,0\n", "links.csv:3:3:", "NaN"},
    {"nan_cost_upper", "links.csv", "id1,id2,cost,built\n1,2,NaN,0\n", "links.csv:2:3:", "NaN"},
    {"costs_beyond_double", "links.csv", "id1,id2,cost,built\n1,2,1e308,1\n2,3,1e308,0\n", "links.csv:3:3:", "all costs together must stay finite"},
    {"negative_cost_built", "links.csv", "id1,id2,cost,built\n1,2,-0.5,1\n", "links.csv:2:3:", "cost '-0.5' is negative: a building cost is 0 or more"},
    {"negative_taille", "points.csv", "id,sup,taille\n1,1,-1\n", "points.csv:2:3:", "taille '-1' is negative: a size is 0 or more"},
    {"sup_range", "points.csv", "id,sup,taille\n1,2,5\n", "points.csv:2:2:", "sup '2' is not 0 or 1 (1 marks a hub)"},
    {"no_point", "points.csv", "id,sup,taille\n\n", "points.csv:1:", "at least one point"},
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

// Covers two failures that come before any parsing: a folder lacking one of its files, and a
// folder that isn't there. Both runs use the same output path, so the single check at the end
// serves both.
TEST(BadInputFolder, MissingFileAndFolder) {
    Scratch s;
    const fs::path in = s.fixture_copy();
    fs::remove(in / "demands.csv");
    Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(in.string() + "/demands.csv: cannot open"), std::string::npos) << r.output;
    r = netplan("design " + q(s / "nowhere") + " --out " + q(s / "out"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("nowhere: not a folder"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(s / "out"));
}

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

}  // namespace
