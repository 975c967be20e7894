// The input rules every reader shares (tests/input_rules/cases.json): each case changes one field
// of a small base network; refused ones stop the run with the place and what is allowed, dropped
// ones run and are counted. Here through the CSV files of the netplan command and through a host's
// tables (read_host_tables, the rows as a host holds them); the GIS formats run them in
// test_gis_input.cpp. On the base network itself, every count of the summary agrees with the files
// written.
#include "rule_cases.h"
#include "support.h"

#include "inputs/input_error.h"
#include "inputs/read_host_tables.h"
#include "inputs/read_input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>

namespace {

using namespace netplan_test;
using nlohmann::json;

// The file is parsed on the first call and then shared by all tests. It is handed out as const, so
// a caller that wants to alter something takes a copy. Looking up an absent key with [] on a const
// object is undefined, so keys that may be missing are tested with contains or read with value.
const json& rules() {
    static const json j = json::parse(read(NETPLAN_INPUT_RULES));
    return j;
}

// The base network with one case applied, as CSV files in `dir`.
void write_network(const fs::path& dir, const json& change) {
    fs::create_directories(dir);
    for (const char* file : {"points", "links", "demands"}) {
        // This is a copy, so a change made for one case can't leak into the next. Row 0 is the
        // header, which makes data row n index n.
        json rows = rules()["base"][file];
        // An empty object has no file key and matches none of the three names, so it writes the
        // base network unaltered.
        if (change.value("file", "") == file) {
            if (change.contains("rows")) {
                // A case with a rows key leaves the file with its header alone. Only the presence
                // of the key counts; its value isn't read.
                rows.erase(rows.begin() + 1, rows.end());
            } else {
                const auto& header = rows[0];
                // Sets one field. An entry under "also" may omit its column and then takes the one
                // of the case, but it needs its own row and value. The column name must occur in
                // the header, or the index would lie past the end of the row.
                const auto set = [&](const json& field) {
                    const json& name = field.contains("column") ? field["column"] : change["column"];
                    const auto col = std::find(header.begin(), header.end(), name) - header.begin();
                    rows[field["row"].get<int>()][col] = field["value"];
                };
                // The extra fields are set first, so if one of them names the same cell as the
                // case itself, the case wins.
                for (const json& also : change.value("also", json::array())) set(also);
                set(change);
            }
        }
        std::string text;
        for (const json& row : rows) {
            std::string line;
            // Each cell must be a JSON string, numbers included, because get throws on another
            // type. This lets a case hold text that is no valid number.
            for (const json& f : row) line += (line.empty() ? "" : ",") + f.get<std::string>();
            text += line + "\n";
        }
        write(dir / (std::string(file) + ".csv"), text);
    }
}

// Every refused case, of the three sections.
json refused_cases() {
    json cases = rules()["refused"];
    for (const char* more : {"refused_several", "refused_text"})
        for (const json& c : rules()[more]) cases.push_back(c);
    return cases;
}

std::string place(const fs::path& dir, const json& c) {
    const std::string file = (dir / (c["file"].get<std::string>() + ".csv")).string();
    if (c.contains("rows")) return file + ":";
    const json& header = rules()["base"][c["file"].get<std::string>()][0];
    const auto col = std::find(header.begin(), header.end(), c["column"]) - header.begin() + 1;
    return file + ":" + std::to_string(c["row"].get<int>() + 1) + ":" + std::to_string(col) + ":";
}

TEST(InputRules, RefusedWithThePlaceAndWhatIsAllowed) {
    ASSERT_FALSE(rules()["refused"].empty());
    for (const json& c : refused_cases()) {
        if (!applies(c, "csv")) continue;
        const std::string name = c["name"];
        Scratch s;
        write_network(s / "in", c);
        const Outcome r = netplan_test::netplan("design " + q(s / "in") + " --out " + q(s / "out"));
        EXPECT_EQ(r.status, 1) << name << "\n" << r.output;
        EXPECT_NE(r.output.find("netplan: error: " + place(s / "in", c)), std::string::npos)
            << name << "\n" << r.output;
        EXPECT_TRUE(is_case_message(c, "csv", after(r.output, place(s / "in", c) + " "))) << name << "\n" << r.output;
        EXPECT_NE(r.output.find(c["allowed"].get<std::string>()), std::string::npos) << name << "\n" << r.output;
        EXPECT_FALSE(fs::exists(s / "out")) << name;
    }
}

// What netplan's warning says for each reason a row is left out.
std::string left_out_because(const json& c) {
    return c["reason"] == "self-link" ? "left out, joining a point to itself (line "
                                      : "left out, naming a point that is not in the points (line ";
}

TEST(InputRules, DroppedRowsAreCountedAndWarnedAbout) {
    for (const json& c : rules()["dropped"]) {
        ASSERT_TRUE(applies(c, "csv"));
        const std::string name = c["name"], file = c["file"];
        Scratch s;
        write_network(s / "in", c);
        const Outcome r = netplan_test::netplan("design " + q(s / "in") + " --out " + q(s / "out"));
        ASSERT_EQ(r.status, 0) << name << "\n" << r.output;
        EXPECT_NE(r.output.find("netplan: warning: " + (s / "in" / (file + ".csv")).string() + ": 1 "),
                  std::string::npos) << name << "\n" << r.output;
        EXPECT_NE(r.output.find(left_out_because(c) + std::to_string(c["row"].get<int>() + 1) + ")"),
                  std::string::npos) << name << "\n" << r.output;
        const json sum = json::parse(read(s / "out" / "summary.json"));
        EXPECT_EQ(sum["input"][file == "links" ? "links_left_out" : "demands_left_out"], 1) << name;
    }
}

// Counts line ends and subtracts the header, so it relies on the last row ending with a line break
// and on no field containing one.
int data_rows(const std::string& csv) { return static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1; }

// Counts agree with the rows of the files, for the base network and for each dropped case.
TEST(InputRules, SummaryCountsAgreeWithTheFiles) {
    std::vector<json> changes = {json::object()};
    for (const json& c : rules()["dropped"]) changes.push_back(c);
    for (const json& c : changes) {
        Scratch s;
        write_network(s / "in", c);
        const Outcome r = netplan_test::netplan("design " + q(s / "in") + " --out " + q(s / "out") + " --stop-points 100");
        ASSERT_EQ(r.status, 0) << r.output;
        const json sum = json::parse(read(s / "out" / "summary.json"));
        const json& st = sum["stages"];
        EXPECT_EQ(st["kruskal"]["links"], data_rows(read(s / "out" / "tree.csv")));
        EXPECT_EQ(st["bouclage"]["links"], data_rows(read(s / "out" / "loops.csv")));
        EXPECT_EQ(st["dijkstra"]["rows"], data_rows(read(s / "out" / "routes.csv")));
        const std::string report = read(s / "out" / "demand_report.csv");
        EXPECT_EQ(sum["demands"]["total"], data_rows(report));
        EXPECT_EQ(sum["input"]["demands"], data_rows(report));
        int routed = 0;
        for (size_t at = report.find('\n'); at != std::string::npos && at + 1 < report.size();
             at = report.find('\n', at + 1)) {
            const std::string line = report.substr(at + 1, report.find('\n', at + 1) - at - 1);
            routed += line.find(",1,") != std::string::npos;
        }
        EXPECT_EQ(sum["demands"]["routed"], routed);
        EXPECT_EQ(sum["demands"]["routed"].get<int>() + sum["demands"]["not_routed"].get<int>(),
                  sum["demands"]["total"].get<int>());
        EXPECT_EQ(sum["network"]["links"], sum["network"]["built"].get<int>() +
                                               sum["network"]["tree"].get<int>() +
                                               sum["network"]["loops"].get<int>());
        const int dropped = sum["input"]["links_left_out"];
        EXPECT_EQ(sum["input"]["built_links"].get<int>() + sum["input"]["candidate_links"].get<int>() + dropped,
                  static_cast<int>(rules()["base"]["links"].size()) - 1);
    }
}

// Built costs whose exact sum is some 5e13 short of the first sum that rounds to infinity, 2^1024 -
// 2^970: the largest double, then the rest of the way in steps of 15 digits. Alone they design; with
// candidate links made from the points, which cost about 1e14 each at 1e12 per km, the costs
// together are beyond, and the run is refused as the reader refuses such costs, not written with
// a network cost of null.
TEST(InputRules, CandidatesMadeFromThePointsCountInTheCostTotal) {
    Scratch s;
    fs::create_directories(s / "in");
    write(s / "in" / "points.csv", "id,sup,taille,lon,lat\n1,1,10,8,50\n2,0,10,8.001,50\n3,0,10,9.5,50\n");
    write(s / "in" / "links.csv", "id1,id2,cost,built\n"
            "1,2,1.7976931348623157e+308,1\n"
            "1,2,1.07937289714053e+292,1\n"
            "1,2,3.41507993413271e+276,1\n"
            "1,2,3.78269361737789e+259,1\n"
            "1,2,8.04449682927647e+244,1\n"
            "1,2,5.09466490179775e+229,1\n"
            "1,2,8.72070963302864e+214,1\n"
            "1,2,1.66928879109465e+199,1\n"
            "1,2,5.55478519404026e+184,1\n"
            "1,2,3.06574886715058e+169,1\n"
            "1,2,2.06819089020007e+154,1\n"
            "1,2,8.38367627385484e+138,1\n"
            "1,2,5.81771153176447e+123,1\n"
            "1,2,5.73027006985557e+108,1\n"
            "1,2,1.36695962284291e+93,1\n"
            "1,2,4.81986083493647e+78,1\n"
            "1,2,5.29271907416844e+63,1\n"
            "1,2,4.36551070434271e+48,1\n"
            "1,2,1.55969950809304e+33,1\n"
            "1,2,2.88012790417449e+18,1\n");
    const Outcome alone = netplan_test::netplan("design " + q(s / "in") + " --out " + q(s / "alone"));
    ASSERT_EQ(alone.status, 0) << alone.output;
    const Outcome r = netplan_test::netplan("design " + q(s / "in") + " --candidates --cost-per-km 1e12 --out " + q(s / "out"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("netplan: error: " + (s / "in").string() + ": the candidate links made from the points take, "
                            "with the built links, the sum of the costs beyond the largest double, about 1.8e308 (allowed: "
                            "all costs together must stay finite"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(s / "out"));
}

// A column of whole numbers as a host holds the case's texts: integers, floats, or both.
netplan::HostWhole whole_column(const std::vector<std::string>& texts) {
    netplan::HostWhole w;
    std::vector<std::int64_t> ints;
    std::vector<double> floats;
    std::vector<bool> is_float;
    for (const std::string& t : texts) {
        const bool integer = std::regex_match(t, std::regex("-?[0-9]+"));
        ints.push_back(integer ? std::stoll(t) : 0);
        floats.push_back(integer ? 0.0 : std::strtod(t.c_str(), nullptr));
        is_float.push_back(!integer);
    }
    const bool any = std::count(is_float.begin(), is_float.end(), true) > 0;
    const bool all = std::count(is_float.begin(), is_float.end(), true) == static_cast<long>(texts.size());
    if (!all) w.ints = ints;
    if (any) w.floats = floats;
    if (any && !all) w.is_float = is_float;
    return w;
}

// The base network with one case applied, as a host's tables: each text as the number it reads as.
netplan::HostTables host_tables(const json& change) {
    std::map<std::string, std::map<std::string, std::vector<std::string>>> cols;  // table -> column -> texts
    for (const char* file : {"points", "links", "demands"}) {
        json rows = rules()["base"][file];
        if (change.value("file", "") == file) {
            if (change.contains("rows")) rows.erase(rows.begin() + 1, rows.end());
            else {
                const auto& header = rows[0];
                const auto set = [&](const json& field) {
                    const json& name = field.contains("column") ? field["column"] : change["column"];
                    rows[field["row"].get<int>()][std::find(header.begin(), header.end(), name) - header.begin()] = field["value"];
                };
                for (const json& also : change.value("also", json::array())) set(also);
                set(change);
            }
        }
        for (size_t k = 0; k < rows[0].size(); ++k) {
            auto& c = cols[file][rows[0][k].get<std::string>()];
            for (size_t r = 1; r < rows.size(); ++r) c.push_back(rows[r][k].get<std::string>());
        }
    }
    const auto reals = [](const std::vector<std::string>& texts) {
        std::vector<double> v;
        for (const std::string& t : texts) v.push_back(std::strtod(t.c_str(), nullptr));
        return v;
    };
    netplan::HostTables t;
    t.points.id = whole_column(cols["points"]["id"]);
    t.points.sup = whole_column(cols["points"]["sup"]);
    t.points.taille = whole_column(cols["points"]["taille"]);
    netplan::HostLinks l;
    l.id1 = whole_column(cols["links"]["id1"]);
    l.id2 = whole_column(cols["links"]["id2"]);
    l.cost = reals(cols["links"]["cost"]);
    l.built = whole_column(cols["links"]["built"]);
    t.links = l;
    t.demands.origin = whole_column(cols["demands"]["origin"]);
    t.demands.destination = whole_column(cols["demands"]["destination"]);
    t.demands.volume = reals(cols["demands"]["volume"]);
    return t;
}

// The message of read_host_tables for these tables; "" when they are read.
std::string host_refusal(const netplan::HostTables& t) {
    try {
        netplan::read_host_tables(t, "tables");
    } catch (const netplan::InputError& e) {
        return e.what();
    }
    return "";
}

TEST(InputRules, HostTablesRefusedWithTheRowAndWhatIsAllowed) {
    for (const json& c : refused_cases()) {
        if (!applies(c, "python")) continue;
        const std::string name = c["name"], file = c["file"];
        const std::string why = host_refusal(host_tables(c));
        std::string place = "tables: " + file;
        if (c.contains("row")) {
            const int row = c["row"];
            place += " row " + std::to_string(row) + " (index " + std::to_string(row - 1) + "), column " +
                     c["column"].get<std::string>();
        }
        place += ": ";
        EXPECT_EQ(why.rfind(place, 0), 0u) << name << "\n" << place << "\n" << why;
        EXPECT_TRUE(is_case_message(c, "python", after(why, place))) << name << "\n" << why;
        EXPECT_NE(why.find("(allowed: "), std::string::npos) << name << "\n" << why;
        EXPECT_NE(why.find(c["allowed"].get<std::string>()), std::string::npos) << name << "\n" << why;
    }
}

// The same rows read from CSV files and from a host's tables give the same input: points, links of
// each kind, demands and the rows left out (by line there, by row here: the line is the row + 1).
TEST(InputRules, HostTablesReadAsTheCsvFilesAre) {
    std::vector<json> changes = {json::object()};
    for (const json& c : rules()["dropped"]) changes.push_back(c);
    for (const json& c : changes) {
        const std::string name = c.value("name", "the base network");
        Scratch s;
        write_network(s / "in", c);
        const netplan::Input csv = netplan::read_input((s / "in").string());
        const netplan::Input host = netplan::read_host_tables(host_tables(c), "tables");
        EXPECT_EQ(host.points.id, csv.points.id) << name;
        EXPECT_EQ(host.points.sup, csv.points.sup) << name;
        EXPECT_EQ(host.points.taille, csv.points.taille) << name;
        EXPECT_EQ(host.points.has_coordinates, csv.points.has_coordinates) << name;
        EXPECT_TRUE(host.has_links) << name;
        for (auto [h, f] : {std::pair{&host.built, &csv.built}, std::pair{&host.candidates, &csv.candidates}}) {
            EXPECT_EQ(h->a, f->a) << name;
            EXPECT_EQ(h->b, f->b) << name;
            EXPECT_EQ(h->cost, f->cost) << name;
        }
        EXPECT_EQ(host.demands.origin, csv.demands.origin) << name;
        EXPECT_EQ(host.demands.destination, csv.demands.destination) << name;
        for (auto [h, f] : {std::pair{&host.dropped_links, &csv.dropped_links}, std::pair{&host.self_links, &csv.self_links},
                            std::pair{&host.dropped_demands, &csv.dropped_demands}}) {
            EXPECT_EQ(h->count, f->count) << name;
            std::vector<int> lines = h->first_lines;
            for (int& l : lines) ++l;
            EXPECT_EQ(lines, f->first_lines) << name;
        }
        EXPECT_TRUE(host.warnings.empty()) << name;
    }
}

}  // namespace
