// What single failures cut and what each link carries, as the design's files say it: failures.csv,
// demand_report.csv's survival columns, the load columns and summary.json's figures, against the
// failure analysis run on the network the files describe and loads summed over paths found by
// brute force.
#include "failures/failures_csv.h"
#include "failures/single_failures.h"
#include "support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <sstream>

namespace {

using namespace netplan_test;
using json = nlohmann::json;

std::vector<std::vector<std::string>> rows_of(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> r;
        std::istringstream f(line);
        for (std::string v; std::getline(f, v, ',');) r.push_back(v);
        if (!line.empty() && line.back() == ',') r.emplace_back();
        rows.push_back(r);
    }
    return rows;
}

struct Link {
    int a, b;
    double cost;
    std::string kind;
};

// A network with a pendant point (8, on one candidate only), a point on no link (9), a hub (1)
// and distinct costs, so that every shortest path is unique.
const char* kPoints = "id,sup,taille\n1,1,100\n2,0,20\n3,0,35\n4,0,10\n5,0,60\n6,0,15\n7,0,25\n8,0,40\n9,0,5\n";
const char* kLinks = "id1,id2,cost,built\n1,2,1,1\n2,3,2.5,0\n3,4,1.5,0\n4,5,3.25,0\n5,1,6.5,0\n2,4,7,0\n"
                     "5,6,2,0\n6,7,1.25,0\n7,5,9,0\n7,8,4,0\n3,6,11,0\n";
const char* kDemands = "origin,destination,volume\n8,1,2.5\n6,3,0.5\n4,4,3\n9,1,7\n7,2,1.5\n3,5,0\n";

TEST(FailureOutputs, FilesAgreeWithTheAnalysisOfTheDesignedNetwork) {
    Scratch s;
    fs::create_directories(s / "in");
    write(s / "in" / "points.csv", kPoints);
    write(s / "in" / "links.csv", kLinks);
    write(s / "in" / "demands.csv", kDemands);
    for (const char* opts : {"", " --stop-points 0", " --protect points --looping optimal"}) {
        SCOPED_TRACE(opts);
        const Outcome r = netplan_test::netplan("design " + q(s / "in") + " --out " + q(s / "out") + " --overwrite" + opts);
        ASSERT_EQ(r.status, 0) << r.output;
        const auto points = rows_of(kPoints), demands = rows_of(kDemands);
        std::map<int, int> at;
        std::vector<int> id, sup, taille;
        for (size_t k = 1; k < points.size(); ++k) {
            at[std::stoi(points[k][0])] = static_cast<int>(id.size());
            id.push_back(std::stoi(points[k][0])), sup.push_back(std::stoi(points[k][1])),
                taille.push_back(std::stoi(points[k][2]));
        }
        // The network: the built link, then the tree's, then the loops', as the files list them.
        std::vector<Link> net = {{1, 2, 1, "built"}};
        std::vector<std::vector<std::string>> tables[2];
        for (int t = 0; t < 2; ++t) {
            tables[t] = rows_of(read(s / "out" / (t ? "loops.csv" : "tree.csv")));
            ASSERT_EQ(tables[t][0].back(), "load");
            for (size_t k = 1; k < tables[t].size(); ++k)
                net.push_back({std::stoi(tables[t][k][0]), std::stoi(tables[t][k][1]), std::stod(tables[t][k][2]),
                               t ? "loop" : "tree"});
        }
        std::vector<int> a, b, origin, destination;
        std::vector<std::string> kind;
        for (const Link& l : net) a.push_back(at[l.a]), b.push_back(at[l.b]), kind.push_back(l.kind);
        std::vector<double> volume;
        for (size_t k = 1; k < demands.size(); ++k)
            origin.push_back(at[std::stoi(demands[k][0])]), destination.push_back(at[std::stoi(demands[k][1])]),
                volume.push_back(std::stod(demands[k][2]));
        const netplan::failures::NetworkView view{id, sup, taille, a, b, origin, destination, volume, {}, {}};
        const netplan::failures::FailureAnalysis f = netplan::failures::analyse_failures(view);

        EXPECT_EQ(read(s / "out" / "failures.csv"), netplan::failures::failures_csv(f, view, kind));
        const auto report = rows_of(read(s / "out" / "demand_report.csv"));
        ASSERT_EQ(report[0], (std::vector<std::string>{"origin", "destination", "routed", "distance", "links", "volume",
                                                       "survives_link_cut", "survives_point_loss"}));
        for (size_t d = 0; d < origin.size(); ++d) {
            EXPECT_EQ(report[d + 1][5], demands[d + 1][2]) << d;
            EXPECT_EQ(report[d + 1][6], f.survives_link_cut[d] ? "1" : "0") << d;
            EXPECT_EQ(report[d + 1][7], f.survives_point_loss[d] ? "1" : "0") << d;
        }
        const json sj = json::parse(read(s / "out" / "summary.json"))["failures"];
        for (const auto& [key, p] : {std::pair{"protected_against_link_cut", f.against_link_cut},
                                     std::pair{"protected_against_point_loss", f.against_point_loss}}) {
            EXPECT_EQ(sj[key]["points"], p.points) << key;
            EXPECT_EQ(sj[key]["hubs"], p.hubs) << key;
            EXPECT_DOUBLE_EQ(sj[key]["volume"].get<double>(), p.volume) << key;
            EXPECT_DOUBLE_EQ(sj[key]["volume_share"].get<double>(), p.volume / f.volume) << key;
        }
        const auto failures = rows_of(read(s / "out" / "failures.csv"));
        EXPECT_EQ(sj["elements_cutting"], static_cast<int>(failures.size()) - 1);
        ASSERT_EQ(sj["worst"].size(), std::min<size_t>(20, failures.size() - 1));
        for (size_t k = 0; k < sj["worst"].size(); ++k) {
            const json& w = sj["worst"][k];
            EXPECT_EQ(w["element"], failures[k + 1][0]);
            EXPECT_EQ(std::to_string(w["points_cut"].get<int>()), failures[k + 1][4]);
            EXPECT_EQ(std::to_string(w["demands_cut"].get<int>()), failures[k + 1][7]);
        }
        ASSERT_FALSE(sj["worst"].empty());  // the pendant point's link cuts it off

        // Loads: each demand's one shortest path, by Floyd's method over the network.
        const int n = static_cast<int>(id.size());
        constexpr double inf = std::numeric_limits<double>::infinity();
        std::vector<std::vector<double>> dist(n, std::vector<double>(n, inf));
        std::vector<std::vector<int>> via(n, std::vector<int>(n, -1));  // the first link towards
        for (int i = 0; i < n; ++i) dist[i][i] = 0;
        for (size_t e = 0; e < net.size(); ++e)
            for (auto [u, v] : {std::pair{a[e], b[e]}, std::pair{b[e], a[e]}})
                if (net[e].cost < dist[u][v]) dist[u][v] = net[e].cost, via[u][v] = static_cast<int>(e);
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (dist[i][k] + dist[k][j] < dist[i][j]) dist[i][j] = dist[i][k] + dist[k][j], via[i][j] = via[i][k];
        std::vector<double> load(net.size(), 0.0);
        for (size_t d = 0; d < origin.size(); ++d)
            for (int u = origin[d]; u != destination[d] && via[u][destination[d]] >= 0;) {
                const int e = via[u][destination[d]];
                load[e] += volume[d];
                u = a[e] == u ? b[e] : a[e];
            }
        size_t e = 1;
        for (int t = 0; t < 2; ++t)
            for (size_t k = 1; k < tables[t].size(); ++k, ++e)
                EXPECT_DOUBLE_EQ(std::stod(tables[t][k].back()), load[e]) << net[e].a << "-" << net[e].b;
        const auto routes = rows_of(read(s / "out" / "routes.csv"));
        for (size_t k = 1; k < routes.size(); ++k) {
            const int p = std::stoi(routes[k][0]), o = std::stoi(routes[k][1]);
            double want = -1;
            for (size_t x = 0; x < net.size(); ++x)
                if ((net[x].a == p && net[x].b == o) || (net[x].a == o && net[x].b == p)) want = load[x];
            EXPECT_DOUBLE_EQ(std::stod(routes[k].back()), want) << p << "-" << o;
        }
    }
}

// Without a volume column every demand weighs 1.
TEST(FailureOutputs, VolumeIsOneWithoutItsColumn) {
    Scratch s;
    fs::create_directories(s / "in");
    write(s / "in" / "points.csv", kPoints);
    write(s / "in" / "links.csv", kLinks);
    write(s / "in" / "demands.csv", "origin,destination\n8,1\n6,3\n");
    ASSERT_EQ(netplan_test::netplan("design " + q(s / "in") + " --out " + q(s / "out")).status, 0);
    const auto report = rows_of(read(s / "out" / "demand_report.csv"));
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[1][5], "1");
    EXPECT_EQ(report[2][5], "1");
    EXPECT_DOUBLE_EQ(json::parse(read(s / "out" / "summary.json"))["failures"]["volume"].get<double>(), 2.0);
}

}  // namespace
