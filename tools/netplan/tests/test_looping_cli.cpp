// `netplan design --looping optimal` and the gap that every greedy run reports, on fixture/ (see
// test_design.cpp for its network: the path 1-2-3-4-5-6 with available links 1-4 (5), 1-6 (6),
// 3-5 (4)) and on the bundled regional example.
#include "support.h"

#include "planning/design_looping.h"
#include "planning/looping_methods.h"
#include "tools/netplan/bench/knn_network.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

namespace {

using namespace netplan_test;
using nlohmann::json;

struct Result {
    Outcome outcome;
    json summary;
    std::string loops;
};

Result design(const std::string& input, const std::string& options) {
    Scratch s;
    Result r;
    r.outcome = netplan_test::netplan("design " + q(input) + " --out " + q(s / "out") + " " + options);
    if (r.outcome.status != 0) return r;
    r.summary = json::parse(read(s / "out" / "summary.json"));
    r.loops = without_length(read(s / "out" / "loops.csv"));
    return r;
}

// 1-6 alone puts 1 to 6 on a loop (6); Bouclage takes 1-4 then 1-6 (11). At 50%, 3 of the 6
// linked points suffice: 3-5 (4) is cheapest; Bouclage stops after 1-4 (5), which the cheapest
// looping securing its 4 points costs too.
TEST(LoopingMethods, FixtureRowsCostsAndGaps) {
    struct Case {
        const char* options;
        const char* method;
        const char* loops;
        double cost, lower_bound, gap_percent;
        const char* line;
    };
    const Case cases[] = {
        {"", "greedy", "id1,id2,cost\n1,4,5\n1,6,6\n", 11, 6, 500.0 / 6,
         "loops cost at most 83.3% above the cheapest possible"},
        {"--looping optimal", "optimal", "id1,id2,cost\n1,6,6\n", 6, 6, 0, "the cheapest possible"},
        {"--looping optimal --stop-points 100", "optimal", "id1,id2,cost\n1,6,6\n", 6, 6, 0,
         "the cheapest possible"},
        {"--stop-points 50", "greedy", "id1,id2,cost\n1,4,5\n", 5, 5, 0, "the cheapest possible"},
        {"--looping optimal --stop-points 50", "optimal", "id1,id2,cost\n3,5,4\n", 4, 4, 0,
         "the cheapest possible"},
        {"--looping optimal --stop-points 0", "optimal", "id1,id2,cost\n", 0, 0, 0,
         "the cheapest possible"},
    };
    for (const Case& c : cases) {
        const Result r = design(NETPLAN_FIXTURE, c.options);
        ASSERT_EQ(r.outcome.status, 0) << c.options << "\n" << r.outcome.output;
        EXPECT_EQ(r.loops, c.loops) << c.options;
        const json& l = r.summary["looping"];
        EXPECT_EQ(l["method"], c.method) << c.options;
        EXPECT_DOUBLE_EQ(l["cost"].get<double>(), c.cost) << c.options;
        EXPECT_DOUBLE_EQ(l["lower_bound"].get<double>(), c.lower_bound) << c.options;
        EXPECT_NEAR(l["gap_percent"].get<double>(), c.gap_percent, 1e-9) << c.options;
        EXPECT_GE(l["solver_seconds"].get<double>(), 0) << c.options;
        EXPECT_EQ(l["bound_reached"], true) << c.options;
        EXPECT_NE(r.outcome.output.find(c.line), std::string::npos) << c.options << "\n"
                                                                     << r.outcome.output;
    }
}

// On the regional example at --stop-points 100, the optimal loops cost at least 15% less than
// Bouclage's, put every point on a loop as Bouclage does, and the greedy run's bound is the
// optimal run's cost.
TEST(LoopingMethods, RegionalExampleOptimalBeatsGreedy) {
    const std::string in = std::string(NETPLAN_EXAMPLES) + "/regional";
    const Result greedy = design(in, "--stop-points 100");
    const Result optimal = design(in, "--stop-points 100 --looping optimal");
    ASSERT_EQ(greedy.outcome.status, 0) << greedy.outcome.output;
    ASSERT_EQ(optimal.outcome.status, 0) << optimal.outcome.output;
    const double g = greedy.summary["looping"]["cost"], o = optimal.summary["looping"]["cost"];
    EXPECT_LE(o, 0.85 * g);
    EXPECT_DOUBLE_EQ(optimal.summary["looping"]["lower_bound"].get<double>(), o);
    EXPECT_NEAR(greedy.summary["looping"]["lower_bound"].get<double>(), o, 1e-9 * o);
    EXPECT_EQ(optimal.summary["on_loop"]["points"]["on_loop"], greedy.summary["on_loop"]["points"]["on_loop"]);
    EXPECT_EQ(optimal.summary["on_loop"]["points"]["on_loop"], 346);
}

// Costs from 5e-324 to 1e300 on one small network: both methods finish, the bound stays below
// the loops' cost, and the optimal loops cost no more than Bouclage's.
TEST(LoopingMethods, CostsOfAnySpread) {
    Scratch s;
    const fs::path in = s / "in";
    fs::create_directories(in);
    write(in / "points.csv", "id,sup,taille\n687,0,1\n3607,1,800\n4600,0,0\n893,0,0\n4632,0,300\n"
                             "1513,1,300\n-73,0,300\n696,0,800\n3805,0,0\n");
    write(in / "links.csv", "id1,id2,cost,built\n1513,3805,0.1,1\n4600,687,1e-300,0\n"
                            "-73,4632,0.1,0\n696,3607,2.5e-310,0\n696,3607,2.5e-310,0\n"
                            "893,4632,1e-300,0\n893,4600,5e-324,0\n"
                            "-73,3805,3.3333333333333335e-07,0\n3805,4632,1e+300,0\n687,696,0.1,1\n");
    write(in / "demands.csv", "origin,destination\n");
    const Result greedy = design(in.string(), "");
    const Result optimal = design(in.string(), "--looping optimal");
    ASSERT_EQ(greedy.outcome.status, 0) << greedy.outcome.output;
    ASSERT_EQ(optimal.outcome.status, 0) << optimal.outcome.output;
    for (const Result* r : {&greedy, &optimal}) {
        const json& l = r->summary["looping"];
        EXPECT_LE(l["lower_bound"].get<double>(), l["cost"].get<double>());
        EXPECT_GE(l["lower_bound"].get<double>(), 0);
    }
    EXPECT_LE(optimal.summary["looping"]["cost"].get<double>(),
              greedy.summary["looping"]["cost"].get<double>());
}

// The benchmarks' geometric network of n points as the three CSV files of `dir`.
void write_geometric(const fs::path& dir, int n) {
    const netplan::Input in = netplan::bench::knn_network(n, 6, 1);
    fs::create_directories(dir);
    std::string points = "id,sup,taille\n", links = "id1,id2,cost,built\n";
    for (int i = 0; i < in.points.size(); ++i)
        points += std::to_string(in.points.id[i]) + "," + std::to_string(in.points.sup[i]) + "," +
                  std::to_string(in.points.taille[i]) + "\n";
    char cost[40];
    for (int e = 0; e < in.candidates.size(); ++e) {
        std::snprintf(cost, sizeof cost, "%.17g", in.candidates.cost[e]);
        links += std::to_string(in.candidates.a[e]) + "," + std::to_string(in.candidates.b[e]) + "," +
                 cost + ",0\n";
    }
    write(dir / "points.csv", points);
    write(dir / "links.csv", links);
    write(dir / "demands.csv", "origin,destination\n");
}

// Stopped long before CBC can finish, the optimal looping still returns loops no dearer than
// Bouclage's (which meet a single target, or every point when none is set): Bouclage's own, or
// cheaper ones; summary.json says whose.
TEST(LoopingMethods, OptimalStoppedEarlyIsNeverDearerThanGreedy) {
    Scratch s;
    const fs::path in = s / "in";
    write_geometric(in, 3000);
    for (const char* target : {"--stop-points 80", "--stop-taille 90", "--stop-large 50", ""}) {
        const Result greedy = design(in.string(), target);
        for (const char* limit : {"0.05", "1"}) {
            const std::string options = std::string(target) + " --looping optimal --time-limit " + limit;
            const Result optimal = design(in.string(), options);
            ASSERT_EQ(greedy.outcome.status, 0) << greedy.outcome.output;
            ASSERT_EQ(optimal.outcome.status, 0) << optimal.outcome.output;
            const json& l = optimal.summary["looping"];
            EXPECT_LE(l["cost"].get<double>(), greedy.summary["looping"]["cost"].get<double>()) << options;
            EXPECT_LE(l["lower_bound"].get<double>(), l["cost"].get<double>()) << options;
            ASSERT_TRUE(l.contains("answer")) << options;
            const std::string answer = l["answer"];
            EXPECT_TRUE(answer == "greedy" || answer == "solver") << options << ": " << answer;
            if (answer == "greedy") EXPECT_EQ(optimal.loops, greedy.loops) << options;
            if (answer == "solver")
                EXPECT_LT(l["cost"].get<double>(), greedy.summary["looping"]["cost"].get<double>());
        }
    }
}

TEST(LoopingMethods, RefusesBadUsage) {
    expect_usage_errors({
        "--looping best",
        "--looping optimal --hubs-on-one-loop",
        "--looping optimal --params 0,0,0,0,0,0,10000,0,0,1,1,0,0",  // NETSTAGE2_SUP_ON_ONE_LOOP 1
        "--time-limit 0",
        "--looping optimal --time-limit -5",
        "--looping optimal --time-limit soon",
        "--time-limit inf",
        "--looping optimal --time-limit nan",
        "--time-limit 1e308",
        "--time-limit 1e999",
        "--looping optimal --time-limit 86401",
    });
    Scratch s;
    const Outcome inf = netplan_test::netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out") +
                                " --time-limit inf");
    EXPECT_NE(inf.output.find("more than 0 and at most 86400 (24 hours)"), std::string::npos)
        << inf.output;
    const Outcome help = netplan_test::netplan("design --help");
    EXPECT_NE(help.output.find("every"), std::string::npos);
    EXPECT_NE(help.output.find("first target reached"), std::string::npos) << help.output;
}

// The methods' rows are what the command offers and what every output names: --looping lists
// exactly the rows, and each row's name comes back in summary.json (the method and the command's
// option), its label on the terminal's and the page's looping line, its entry in the stage table.
TEST(LoopingMethods, TheRowsAreWhatTheCommandOffersAndTheOutputsName) {
    namespace pl = netplan::planning;
    const Outcome help = netplan_test::netplan("design --help");
    const size_t at = help.output.find("--looping ");
    ASSERT_NE(at, std::string::npos) << help.output;
    const size_t from = at + std::string("--looping ").size();
    EXPECT_EQ(help.output.substr(from, help.output.find_first_of(" \n", from) - from),
              pl::looping_method_names("|"));
    ASSERT_FALSE(pl::looping_methods().empty());
    EXPECT_EQ(pl::looping_methods().front()->name, pl::LoopingChoice{}.method);
    std::set<std::string> names;
    for (const pl::LoopingMethod* m : pl::looping_methods()) {
        EXPECT_TRUE(names.insert(m->name).second) << m->name;
        EXPECT_EQ(pl::find_looping_method(m->name), m);
        Scratch s;
        const Outcome run = netplan_test::netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " +
                                                  q(s / "out") + " --looping " + m->name);
        ASSERT_EQ(run.status, 0) << m->name << "\n" << run.output;
        const json sum = json::parse(read(s / "out" / "summary.json"));
        EXPECT_EQ(sum["looping"]["method"], m->name);
        EXPECT_EQ(sum["netplan"]["options"]["looping"], m->name);
        pl::LoopingReport r;
        r.method = m->name;
        r.answer = sum["looping"].value("answer", "");
        const std::string label = m->label(r);
        EXPECT_NE(run.output.find("\nlooping    " + label + ": "), std::string::npos) << run.output;
        char row[32];
        std::snprintf(row, sizeof row, "\n           %-11s ", m->entry);
        EXPECT_NE(run.output.find(row), std::string::npos) << m->name << "\n" << run.output;
        const std::string page = read(s / "out" / "design.html");
        EXPECT_NE(page.find("\"method\":\"" + std::string(m->name) + "\""), std::string::npos) << m->name;
        EXPECT_NE(page.find("\"line\":\"" + label + ": "), std::string::npos) << m->name;
    }
}

// The core refuses, as the command line does, what no row can run: a name that is no row, options
// a row refuses, and a time limit outside (0, 86400] seconds; the design is then not run.
TEST(LoopingMethods, TheCoreRefusesWhatNoRowRuns) {
    namespace pl = netplan::planning;
    const netplan::LoopingTable plain = netplan::to_table({});
    netplan::LoopingOptions hubs;
    hubs.hubs_on_one_loop = true;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* method;
        netplan::LoopingTable table;
        std::optional<double> limit;
        const char* refused;  // a part of the message; "" when accepted
    };
    const Case cases[] = {
        {"greedy", plain, std::nullopt, ""},
        {"optimal", plain, 86400, ""},
        {"greedy", netplan::to_table(hubs), 0.5, ""},
        {"best", plain, std::nullopt, "'best' is no looping method; the methods are "},
        {"", plain, std::nullopt, "is no looping method"},
        {"Optimal", plain, std::nullopt, "is no looping method"},
        {"optimal", netplan::to_table(hubs), std::nullopt, "--hubs-on-one-loop (looping entry 9 = 1)"},
        {"greedy", plain, 0.0, "more than 0 and at most 86400"},
        {"optimal", plain, -1.0, "more than 0 and at most 86400"},
        {"optimal", plain, nan, "more than 0 and at most 86400"},
        {"greedy", plain, 86400.5, "more than 0 and at most 86400"},
        {"optimal", plain, std::numeric_limits<double>::infinity(), "more than 0 and at most 86400"},
    };
    for (const Case& c : cases) {
        pl::LoopingChoice choice;
        choice.method = c.method;
        choice.time_limit = c.limit;
        const std::string why = pl::refusal(c.table, choice);
        if (!*c.refused) {
            EXPECT_EQ(why, "") << c.method;
            continue;
        }
        EXPECT_NE(why.find(c.refused), std::string::npos) << c.method << ": " << why;
        if (!pl::find_looping_method(c.method))
            for (const pl::LoopingMethod* m : pl::looping_methods())
                EXPECT_NE(why.find(m->name), std::string::npos) << why;
        EXPECT_THROW(pl::design_with_looping(netplan::Input{}, c.table, choice), std::invalid_argument)
            << c.method;
    }
}

}  // namespace
