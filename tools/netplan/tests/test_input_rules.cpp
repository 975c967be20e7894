// The input rules netplan shares with the Python binding (tests/input_rules/cases.json): each case
// changes one field of a small base network; refused ones stop the run with the file, line and
// column and what is allowed, dropped ones run and are counted. On the base network itself, every
// count of the summary agrees with the files written.
#include "support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using namespace netplan_test;
using nlohmann::json;

const json& rules() {
    static const json j = json::parse(read(NETPLAN_INPUT_RULES));
    return j;
}

// The base network with one case applied, as CSV files in `dir`.
void write_network(const fs::path& dir, const json& change) {
    fs::create_directories(dir);
    for (const char* file : {"points", "links", "demands"}) {
        json rows = rules()["base"][file];
        if (change.value("file", "") == file) {
            if (change.contains("rows")) {
                rows.erase(rows.begin() + 1, rows.end());
            } else {
                const auto& header = rows[0];
                const auto set = [&](const json& field) {
                    const json& name = field.contains("column") ? field["column"] : change["column"];
                    const auto col = std::find(header.begin(), header.end(), name) - header.begin();
                    rows[field["row"].get<int>()][col] = field["value"];
                };
                for (const json& also : change.value("also", json::array())) set(also);
                set(change);
            }
        }
        std::string text;
        for (const json& row : rows) {
            std::string line;
            for (const json& f : row) line += (line.empty() ? "" : ",") + f.get<std::string>();
            text += line + "\n";
        }
        write(dir / (std::string(file) + ".csv"), text);
    }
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
    json cases = rules()["refused"];
    for (const char* more : {"refused_several", "refused_text"})
        for (const json& c : rules()[more]) cases.push_back(c);
    for (const json& c : cases) {
        const std::string name = c["name"];
        Scratch s;
        write_network(s / "in", c);
        const Outcome r = netplan("design " + q(s / "in") + " --out " + q(s / "out"));
        EXPECT_EQ(r.status, 1) << name << "\n" << r.output;
        EXPECT_NE(r.output.find("netplan: error: " + place(s / "in", c)), std::string::npos)
            << name << "\n" << r.output;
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
        const std::string name = c["name"], file = c["file"];
        Scratch s;
        write_network(s / "in", c);
        const Outcome r = netplan("design " + q(s / "in") + " --out " + q(s / "out"));
        ASSERT_EQ(r.status, 0) << name << "\n" << r.output;
        EXPECT_NE(r.output.find("netplan: warning: " + (s / "in" / (file + ".csv")).string() + ": 1 "),
                  std::string::npos) << name << "\n" << r.output;
        EXPECT_NE(r.output.find(left_out_because(c) + std::to_string(c["row"].get<int>() + 1) + ")"),
                  std::string::npos) << name << "\n" << r.output;
        const json sum = json::parse(read(s / "out" / "summary.json"));
        EXPECT_EQ(sum["input"][file == "links" ? "links_left_out" : "demands_left_out"], 1) << name;
    }
}

int data_rows(const std::string& csv) { return static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1; }

// Counts agree with the rows of the files, for the base network and for each dropped case.
TEST(InputRules, SummaryCountsAgreeWithTheFiles) {
    std::vector<json> changes = {json::object()};
    for (const json& c : rules()["dropped"]) changes.push_back(c);
    for (const json& c : changes) {
        Scratch s;
        write_network(s / "in", c);
        const Outcome r = netplan("design " + q(s / "in") + " --out " + q(s / "out") + " --stop-points 100");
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

}  // namespace
