// summary.json as a planner reads it: what the design was made from (version, options, input
// digests), exact costs that are always numbers, the parts of the network, the share of each
// large sub-network, and the command line's own messages.
#include "support.h"

#include "base/sha256.h"
#include "base/write_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace netplan_test;
using netplan_test::netplan;
using nlohmann::json;

fs::path network(const Scratch& s, const std::string& points, const std::string& links,
                 const std::string& demands = "origin,destination\n") {
    const fs::path in = s / "in";
    fs::create_directories(in);
    write(in / "points.csv", points);
    write(in / "links.csv", links);
    write(in / "demands.csv", demands);
    return in;
}

TEST(Summary, TracesTheDesignToItsDataAndOptions) {
    Scratch s;
    const Outcome r = netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out") +
                              " --stop-hubs 90 --score points --large-size 200");
    ASSERT_EQ(r.status, 0) << r.output;
    const json j = json::parse(read(s / "out" / "summary.json"));
    EXPECT_EQ(j["netplan"]["version"], NETPLAN_VERSION);
    EXPECT_EQ(j["input"]["source"], NETPLAN_FIXTURE);
    for (const char* f : {"points.csv", "links.csv", "demands.csv"}) {
        const netplan::FileDigest d = netplan::digest_file(fs::path(NETPLAN_FIXTURE) / f);
        EXPECT_EQ(j["input"]["files"][f]["bytes"], d.bytes) << f;
        EXPECT_EQ(j["input"]["files"][f]["sha256"], d.sha256) << f;
    }
    EXPECT_EQ(j["input"]["large_points"], 3);  // taille 1000, 200, 300
    EXPECT_EQ(j["options"], json::parse(R"({"score": "points", "per_cost": true, "hubs_on_one_loop": false,
        "stop_points": null, "stop_hubs": 90, "stop_large": null, "stop_taille": null, "large_size": 200,
        "crs": "EPSG:4326"})"));
    EXPECT_EQ(j["on_loop"]["large"]["total"], 3);
    // The fixture's point 7 is on no link: two parts.
    EXPECT_EQ(j["parts"], json::parse(R"({"count": 2, "largest": [6, 1]})"));
    EXPECT_EQ(j["costs"], json::parse(R"({"existing": 1, "tree": 8, "loops": 6, "to_build": 14, "network": 15})"));
    EXPECT_GE(j["stages"]["netplan"]["ms"].get<double>(), 0.0);
    EXPECT_NE(r.output.find("parts      2 (largest: 6, 1 points)"), std::string::npos) << r.output;
}

// Sums as the input wrote them, whatever the order they are added in, and numbers even near the
// largest double (inputs whose costs add up beyond it are refused).
TEST(Summary, CostsAreExactAndNeverNull) {
    struct Case {
        const char* name;
        const char* links;
        const char* costs;  // summary.json's "costs", as JSON text
    };
    const Case cases[] = {
        {"decimals", "id1,id2,cost,built\n1,2,656.01,1\n2,3,0.1,0\n3,4,0.2,0\n",
         R"({"existing": 656.01, "tree": 0.3, "loops": 0, "to_build": 0.3, "network": 656.31})"},
        {"near_the_largest_double", "id1,id2,cost,built\n1,2,8e307,0\n2,3,8e307,0\n3,4,0,1\n",
         R"({"existing": 0, "tree": 1.6e308, "loops": 0, "to_build": 1.6e308, "network": 1.6e308})"},
    };
    for (const Case& c : cases) {
        Scratch s;
        const fs::path in = network(s, "id,sup,taille\n1,1,1\n2,0,1\n3,0,1\n4,0,1\n", c.links);
        const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
        ASSERT_EQ(r.status, 0) << c.name << "\n" << r.output;
        const std::string text = read(s / "out" / "summary.json");
        json measured = json::parse(text);
        measured.erase("options");  // where null stands for a stop target that is off
        measured["netplan"].erase("options");  // and for an option left out
        EXPECT_EQ(measured.dump().find("null"), std::string::npos) << c.name << "\n" << text;
        const size_t at = text.find("\"costs\"");
        ASSERT_NE(at, std::string::npos);
        const std::string costs = text.substr(text.find('{', at), text.find('}', at) - text.find('{', at) + 1);
        std::string flat, want;
        for (char ch : costs)
            if (ch != ' ' && ch != '\n') flat += ch;
        for (const char* p = c.costs; *p; ++p)
            if (*p != ' ') want += *p;
        EXPECT_EQ(json::parse(flat), json::parse(want)) << c.name << "\n" << costs;
    }
}

// A sub-network of more than 100 points is listed with its share on a loop; smaller ones are not.
TEST(Summary, SharesOfLargeSubnetworks) {
    Scratch s;
    std::string points = "id,sup,taille\n", links = "id1,id2,cost,built\n";
    const int n = 150;
    for (int i = 1; i <= n + 5; ++i) points += std::to_string(i) + ",0,1\n";
    for (int i = 1; i < n; ++i) links += std::to_string(i) + "," + std::to_string(i + 1) + ",1,0\n";
    for (int i = 1; i + 10 <= n; i += 10) links += std::to_string(i) + "," + std::to_string(i + 10) + ",20,0\n";
    for (int i = n + 1; i < n + 5; ++i) links += std::to_string(i) + "," + std::to_string(i + 1) + ",1,0\n";
    links += std::to_string(n + 1) + "," + std::to_string(n + 5) + ",9,0\n";
    const fs::path in = network(s, points, links);
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out") + " --stop-points 50");
    ASSERT_EQ(r.status, 0) << r.output;
    const json j = json::parse(read(s / "out" / "summary.json"));
    ASSERT_EQ(j["subnetworks"].size(), 1u) << j["subnetworks"];
    const json& sub = j["subnetworks"][0];
    EXPECT_EQ(sub["number"], 1);
    EXPECT_EQ(sub["points"], n);
    EXPECT_GE(sub["share"].get<double>(), 0.5);
    EXPECT_EQ(sub["share"].get<double>(), sub["on_loop"].get<double>() / n);
    EXPECT_NE(r.output.find("stop targets hold per sub-network"), std::string::npos) << r.output;
}

// Every message of the command line starts with "netplan:"; numbers that must be whole say so.
TEST(CommandLine, MessagesSayWhatIsAllowed) {
    struct Usage {
        const char* options;
        const char* message;
    };
    const Usage cases[] = {
        {"--stop-points 80.5", "--stop-points: '80.5' is not a whole percentage from 0 to 100"},
        {"--stop-taille 101", "--stop-taille: '101' is not a whole percentage from 0 to 100"},
        {"--large-size -5", "--large-size: '-5' is not a whole number of 0 or more"},
        {"--per-cost --no-per-cost", "--per-cost excludes --no-per-cost"},
        {"--bogus", "The following argument was not expected: --bogus"},
        {"--params 0,0,0", "--params: 3 entries, expected 13"},
    };
    for (const Usage& c : cases) {
        Scratch s;
        const Outcome r = netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out") + " " + c.options);
        EXPECT_EQ(r.status, 2) << c.options << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string("netplan: error: ") + c.message), std::string::npos)
            << c.options << "\n" << r.output;
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("netplan: ", 0), 0u) << c.options << ": " << line;
    }
    const Outcome v = netplan("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.output, std::string("netplan ") + NETPLAN_VERSION + "\n");
    const Outcome h = netplan("design --help");
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.output.find("{false}"), std::string::npos) << h.output;
    for (const char* words : {"sup: 1 for a hub", "taille: the", "Stop targets hold per sub-network", "--overwrite",
                              "--quiet", "demand_report.csv"})
        EXPECT_NE(h.output.find(words), std::string::npos) << words;
}

// The terminal rounds costs for reading; summary.json and the tables keep every digit.
TEST(CommandLine, TerminalCostsRoundedFilesExact) {
    Scratch s;
    const fs::path in = network(s, "id,sup,taille\n1,1,1\n2,0,1\n3,0,1\n",
                                "id1,id2,cost,built\n1,2,1946.9830520648268,0\n1,3,123456.789,1\n");
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("1946.98"), std::string::npos) << r.output;
    const size_t kruskal = r.output.find("Kruskal          1 tree links");
    ASSERT_NE(kruskal, std::string::npos) << r.output;
    EXPECT_NE(r.output.substr(kruskal, r.output.find('\n', kruskal) - kruskal).find(" 1,947.0 "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("cost 123,457 existing + 1,947.0 to build = 125,404"), std::string::npos) << r.output;
    const json j = json::parse(read(s / "out" / "summary.json"));
    EXPECT_EQ(j["costs"]["tree"].get<double>(), 1946.9830520648268);
    EXPECT_EQ(j["costs"]["network"].get<double>(), 125403.7720520648268);
    EXPECT_NE(read(s / "out" / "tree.csv").find("1,2,1946.9830520648268"), std::string::npos);
}

// Messages that fit the command they come from, and a help that names every output.
TEST(CommandLine, MessagesFitTheCommand) {
    Scratch s;
    const Outcome r = netplan(std::string("candidates ") + NETPLAN_FIXTURE + " --out " + q(s / "links.csv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("holds 7 candidate links already"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("--candidates"), std::string::npos) << r.output;
    const Outcome h = netplan("design --help");
    EXPECT_EQ(h.output.find("CSV files of INPUT_DIR"), std::string::npos) << h.output;
    const std::string footer = h.output.substr(h.output.find("OUT_DIR receives"));
    for (const char* f : {"tree.csv", "loops.csv", "routes.csv", "demand_report.csv", "network.geojson", "design.svg",
                          "design.html", "design.gpkg", "summary.json", "candidates.csv"})
        EXPECT_NE(footer.find(f), std::string::npos) << f;
}

// A file that cannot be written names the system's reason.
TEST(WriteFile, GivesTheSystemsReason) {
    Scratch s;
    fs::create_directories(s / "folder");
    fs::create_symlink(s / "elsewhere", s / "link");
    struct Case {
        fs::path file;
        const char* reason;
    };
    const Case cases[] = {
        {s / "missing" / "summary.json", "(No such file or directory)"},
        {s / "folder", "(Is a directory)"},
        {s / "link", "(Too many levels of symbolic links)"},
        {"/dev/full", "(No space left on device)"},
    };
    for (const Case& c : cases) {
        try {
            netplan::write_file(c.file, std::string(100000, 'x'));
            ADD_FAILURE() << c.file << " written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.file.string() + ": cannot write the file " + c.reason);
        }
    }
    EXPECT_FALSE(fs::exists(s / "elsewhere"));
}

// Progress: each step on stderr as it starts and ends, with its time; --quiet prints nothing on
// a run that succeeds, and only the error on one that fails.
TEST(CommandLine, ProgressAndQuiet) {
    Scratch s;
    const std::string run = std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out");
    const Outcome normal = netplan_after("", run + " 2>" + q(s / "err") + " >/dev/null");
    ASSERT_EQ(normal.status, 0);
    const std::string err = read(s / "err");
    for (const char* step : {"reading", "PreKruskal", "Kruskal", "Bouclage", "Dijkstra", "writing"}) {
        EXPECT_NE(err.find(std::string("netplan: ") + step), std::string::npos) << step << "\n" << err;
    }
    EXPECT_NE(err.find("netplan: Dijkstra done in "), std::string::npos) << err;
    const Outcome quiet = netplan(run + " --quiet");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.output, "");
    const fs::path in = s.fixture_copy();
    write(in / "links.csv", "id1,id2,cost,built\n1,2,-1,0\n");
    const Outcome bad = netplan("design " + q(in) + " --out " + q(s / "out2") + " --quiet");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.output.rfind("netplan: error: ", 0), 0u) << bad.output;
    EXPECT_EQ(std::count(bad.output.begin(), bad.output.end(), '\n'), 1) << bad.output;
}

}  // namespace
