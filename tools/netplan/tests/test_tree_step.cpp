// The design's trench tree on the streets: the improved tree against the spanning one and its
// bound, the junctions kept out of every count, the tree built as one tree over the sites.
#include "roads/make_city.h"
#include "support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>

namespace {

using namespace netplan_test;
using Json = nlohmann::json;

struct Row {
    int a, b;
    double cost;
};

std::vector<Row> rows(const fs::path& csv) {
    std::istringstream in(read(csv));
    std::string line;
    std::getline(in, line);
    std::vector<Row> out;
    while (std::getline(in, line)) {
        Row r{};
        if (std::sscanf(line.c_str(), "%d,%d,%lf", &r.a, &r.b, &r.cost) == 3) out.push_back(r);
    }
    return out;
}

struct Site {
    int sup, taille;
};
std::map<int, Site> sites_of(const fs::path& points_csv) {
    std::istringstream in(read(points_csv));
    std::string line;
    std::getline(in, line);
    std::map<int, Site> out;
    while (std::getline(in, line)) {
        int id, sup, taille;
        if (std::sscanf(line.c_str(), "%d,%d,%d", &id, &sup, &taille) == 3) out[id] = {sup, taille};
    }
    return out;
}

// Ends of `links` joined once the link `skip` is left out (a recount by brute force).
bool joined_without(const std::vector<Row>& links, size_t skip) {
    std::map<int, int> parent;
    const auto find = [&](int x) {
        if (!parent.count(x)) parent[x] = x;
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    for (size_t k = 0; k < links.size(); ++k)
        if (k != skip) parent[find(links[k].a)] = find(links[k].b);
    return find(links[skip].a) == find(links[skip].b);
}

// A made-up city as a GeoJSON street map and its sites as points.csv.
struct City {
    fs::path roads, sites;
};
City write_city(const fs::path& dir, int columns, int n, uint64_t seed) {
    netplan::CityPlan p;
    p.columns = columns, p.rows = columns, p.river_row = columns / 2, p.arterial_every = 4, p.seed = seed;
    const netplan::RoadLines lines = netplan::make_city(p);
    const netplan::Points s = netplan::make_city_sites(lines, n, 40.0, seed);
    Json fc = {{"type", "FeatureCollection"}, {"features", Json::array()}};
    for (size_t l = 0; l < lines.size(); ++l) {
        Json c = Json::array();
        for (size_t v = lines.start[l]; v < lines.start[l + 1]; ++v) c.push_back({lines.lon[v], lines.lat[v]});
        fc["features"].push_back({{"type", "Feature"},
                                  {"properties", {{"highway", lines.classes[lines.cls[l]]}}},
                                  {"geometry", {{"type", "LineString"}, {"coordinates", c}}}});
    }
    fs::create_directories(dir / "sites");
    write(dir / "streets.geojson", fc.dump());
    std::string t = "id,sup,taille,lon,lat\n";
    char b[128];
    for (int i = 0; i < s.size(); ++i) {
        std::snprintf(b, sizeof b, "%d,%d,%d,%.17g,%.17g\n", s.id[i], s.sup[i], s.taille[i], s.lon[i], s.lat[i]);
        t += b;
    }
    write(dir / "sites" / "points.csv", t);
    return {dir / "streets.geojson", dir / "sites"};
}

// README's West Oakland example, when Debian's extract is installed (bzcat unpacks it).
std::optional<City> west_oakland(const fs::path& dir) {
    const fs::path bz2 = "/usr/share/doc/python-osmnx-doc/examples/tests/input_data/West-Oakland.osm.bz2";
    const fs::path sites = fs::path(NETPLAN_EXAMPLE).parent_path() / "streets" / "sites";
    if (!fs::exists(bz2) || !fs::exists(sites)) return std::nullopt;
    fs::create_directories(dir);
    const std::string cmd = "bzcat " + q(bz2) + " > " + q(dir / "west-oakland.osm") + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return std::nullopt;
    return City{dir / "west-oakland.osm", sites};
}

Json design(const City& c, const fs::path& out, const std::string& more = "") {
    const Outcome r = netplan_test::netplan("design " + q(c.sites) + " --candidates --roads " + q(c.roads) + " --out " + q(out) + more);
    EXPECT_EQ(r.status, 0) << r.output;
    return Json::parse(read(out / "summary.json"));
}

TEST(SteinerTree, ImprovesTheSpanningTreeWithinItsBoundAndCountsTheSitesAlone) {
    Scratch s;
    struct Case {
        std::string name;
        std::optional<City> city;
    };
    std::vector<Case> cases = {{"city 9x9, 30 sites", write_city(s / "a", 9, 30, 11)},
                               {"city 14x14, 80 sites", write_city(s / "b", 14, 80, 5)},
                               {"city 20x20, 40 sites", write_city(s / "c", 20, 40, 3)},
                               {"West Oakland", west_oakland(s / "wo")}};
    int improved = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!k.city) {
            std::printf("[ skipped  ] %s: the extract is not installed\n", k.name.c_str());
            continue;
        }
        const fs::path out = s / (k.name + " steiner"), sp = s / (k.name + " spanning");
        const Json st = design(*k.city, out), span = design(*k.city, sp, " --tree spanning");  // steiner: the default
        const Json& t = st["tree"];
        ASSERT_EQ(t["method"], "steiner");
        ASSERT_EQ(span["tree"]["method"], "spanning");
        const double eps = 1e-9 * span["tree"]["cost"].get<double>();
        EXPECT_LE(t["lower_bound"].get<double>(), t["cost"].get<double>() + eps);
        EXPECT_LE(t["cost"].get<double>(), span["tree"]["cost"].get<double>() + eps);
        EXPECT_NEAR(t["lower_bound"].get<double>(), span["tree"]["lower_bound"].get<double>(), eps);
        improved += t["cost"].get<double>() < span["tree"]["cost"].get<double>() - eps;
        // tree.csv keeps Kruskal's rows: those of the spanning design (whose links carry loads,
        // which rows the improved design does not build do not).
        EXPECT_EQ(without_length(read(out / "tree.csv")), without_length(read(sp / "tree.csv")));

        // The improved tree is one tree over every site; its other vertices are junctions: of degree 3
        // or more, or street crossings it passes (where loops off its trenches may end).
        const std::map<int, Site> sites = sites_of(k.city->sites / "points.csv");
        const std::vector<Row> tree = rows(out / "steiner_tree.csv"), loops = rows(out / "loops.csv");
        std::map<int, int> degree;
        for (const Row& r : tree) ++degree[r.a], ++degree[r.b];
        for (const auto& [id, site] : sites) EXPECT_TRUE(degree.count(id)) << "site " << id << " off the tree";
        int junctions = 0;
        for (const auto& [id, d] : degree)
            if (!sites.count(id)) {
                ++junctions;
                EXPECT_GE(d, 2) << "junction " << id;
            }
        EXPECT_EQ(tree.size() + 1, degree.size());
        std::vector<Row> all = tree;
        for (size_t e = 0; e < tree.size(); ++e) EXPECT_FALSE(joined_without(tree, e)) << "a cycle through link " << e;
        EXPECT_EQ(st["network"]["tree"], static_cast<int>(tree.size()));

        // Shares and counts over the sites alone, recounted from the rows.
        all.insert(all.end(), loops.begin(), loops.end());
        std::set<int> on_loop;
        for (size_t e = 0; e < all.size(); ++e)
            if (joined_without(all, e)) on_loop.insert(all[e].a), on_loop.insert(all[e].b);
        int sites_on = 0, hubs = 0, hubs_on = 0;
        long long taille = 0, taille_on = 0;
        for (const auto& [id, site] : sites) {
            const bool on = on_loop.count(id) > 0;
            sites_on += on, hubs += site.sup == 1, hubs_on += on && site.sup == 1;
            taille += site.taille, taille_on += on ? site.taille : 0;
        }
        const Json& c = st["on_loop"];
        EXPECT_EQ(c["points"]["total"], static_cast<int>(sites.size()));
        EXPECT_EQ(c["points"]["on_loop"], sites_on);
        EXPECT_EQ(c["hubs"]["total"], hubs);
        EXPECT_EQ(c["hubs"]["on_loop"], hubs_on);
        EXPECT_EQ(c["taille"]["on_loop"], taille_on);
        EXPECT_EQ(st["input"]["points"], static_cast<int>(sites.size()));
        EXPECT_EQ(st["stages"]["prekruskal"]["components"], static_cast<int>(sites.size()));
        const Json& curve = st["coverage_curve"];
        ASSERT_FALSE(curve.empty());
        EXPECT_NEAR(curve.back()["points_share"].get<double>(), static_cast<double>(sites_on) / sites.size(), 1e-12);
        std::printf("[ %s ] %d junctions; trees %.0f (bound %.0f) against %.0f\n", k.name.c_str(), junctions,
                    t["cost"].get<double>(), t["lower_bound"].get<double>(), span["tree"]["cost"].get<double>());
    }
    EXPECT_GE(improved, 1) << "no case improved the spanning tree";
}

TEST(SteinerTree, OptimalLoopingCoversTheImprovedTree) {
    Scratch s;
    const City c = write_city(s / "a", 9, 30, 11);
    const Json greedy = design(c, s / "greedy", " --tree steiner"),
               optimal = design(c, s / "optimal", " --tree steiner --looping optimal");
    EXPECT_EQ(read(s / "greedy" / "steiner_tree.csv"), read(s / "optimal" / "steiner_tree.csv"));
    // Its loops protect the improved tree: every site on a loop, as greedy's, for no more than greedy's loops.
    EXPECT_EQ(optimal["on_loop"]["points"]["on_loop"], greedy["on_loop"]["points"]["on_loop"]);
    EXPECT_LE(optimal["costs"]["loops"].get<double>(), greedy["costs"]["loops"].get<double>() * (1 + 1e-9));
    EXPECT_LE(optimal["looping"]["lower_bound"].get<double>(), optimal["looping"]["cost"].get<double>() * (1 + 1e-9));
}

// The share of `sites` on a cycle of tree + the first k loops, by brute force.
double sites_on_a_loop(const std::map<int, Site>& sites, const std::vector<Row>& tree, const std::vector<Row>& loops,
                       size_t k) {
    std::vector<Row> all = tree;
    all.insert(all.end(), loops.begin(), loops.begin() + static_cast<long>(k));
    std::set<int> on;
    for (size_t e = 0; e < all.size(); ++e)
        if (joined_without(all, e)) on.insert(all[e].a), on.insert(all[e].b);
    int n = 0;
    for (const auto& [id, site] : sites) n += on.count(id) > 0;
    return static_cast<double>(n) / static_cast<double>(sites.size());
}

// Bouclage stops a sub-network at the first loop link after which the share of its sites (not of
// its points, which hold the junctions) on a loop reaches --stop-points; parts and sub-networks
// count the sites too.
TEST(SteinerTree, StopTargetsPartsAndSubnetworksCountTheSitesAlone) {
    Scratch s;
    const struct {
        std::string name;
        City city;
    } cities[] = {{"city 9x9, 30 sites", write_city(s / "a", 9, 30, 11)}, {"city 14x14, 80 sites", write_city(s / "b", 14, 80, 5)}};
    for (const auto& c : cities) {
        const std::map<int, Site> sites = sites_of(c.city.sites / "points.csv");
        const fs::path all_out = s / (c.name + " all");
        const Json all = design(c.city, all_out);
        const size_t most = rows(all_out / "loops.csv").size();
        ASSERT_GT(most, 2u) << c.name;
        for (const int target : {20, 50, 80}) {
            SCOPED_TRACE(c.name + ", --stop-points " + std::to_string(target));
            const fs::path out = s / (c.name + " " + std::to_string(target));
            const Json st = design(c.city, out, " --stop-points " + std::to_string(target));
            ASSERT_EQ(st["parts"]["count"], 1);  // one sub-network: the target holds over all sites
            EXPECT_EQ(st["parts"]["largest"][0], static_cast<int>(sites.size()));
            for (const Json& sub : st["subnetworks"]) EXPECT_LE(sub["points"].get<int>(), static_cast<int>(sites.size()));
            const std::vector<Row> tree = rows(out / "steiner_tree.csv"), loops = rows(out / "loops.csv");
            const double reached = sites_on_a_loop(sites, tree, loops, loops.size());
            EXPECT_NEAR(reached, st["on_loop"]["points"]["on_loop"].get<double>() / sites.size(), 1e-12);
            if (reached < target / 100.0) EXPECT_EQ(loops.size(), most) << "stopped below the target";
            if (!loops.empty()) EXPECT_LT(sites_on_a_loop(sites, tree, loops, loops.size() - 1), target / 100.0);
            // The loops are Bouclage's, in its order: a prefix of those it adds with no target.
            const std::vector<Row> whole = rows(all_out / "loops.csv");
            for (size_t k = 0; k < loops.size(); ++k) EXPECT_EQ(loops[k].a * 1000003LL + loops[k].b, whole[k].a * 1000003LL + whole[k].b);
        }
    }
}

// The covering program's points target counts the sites alone too: the cheapest loops that put
// that share of the sites on a loop, whatever the junctions on them; protecting points likewise.
TEST(SteinerTree, TheProgramsPointsTargetsCountTheSitesAlone) {
    Scratch s;
    const City c = write_city(s / "a", 14, 80, 5);
    const std::map<int, Site> sites = sites_of(c.sites / "points.csv");
    for (const char* protect : {"links", "points"}) {
        // What every link available protects: a target above it asks for all of it.
        const Json most = design(c, s / (std::string(protect) + "all"), " --looping optimal --protect " + std::string(protect));
        const double reach = std::string(protect) == "links"
                                 ? most["on_loop"]["points"]["on_loop"].get<double>() / sites.size()
                                 : most["failures"]["protected_against_point_loss"]["points_share"].get<double>();
        for (const int target : {50, 80}) {
            SCOPED_TRACE(std::string("--protect ") + protect + " --stop-points " + std::to_string(target));
            const fs::path out = s / (std::string(protect) + std::to_string(target));
            const Json st = design(c, out, " --looping optimal --protect " + std::string(protect) + " --stop-points " +
                                               std::to_string(target));
            if (std::string(protect) == "points") {
                const Json& p = st["failures"]["protected_against_point_loss"];
                EXPECT_GE(p["points_share"].get<double>(), std::min(target / 100.0, reach) - 1e-12) << p.dump();
                EXPECT_LE(p["points"].get<int>(), static_cast<int>(sites.size()));
            }
            if (std::string(protect) == "links") {
                const std::vector<Row> tree = rows(out / "steiner_tree.csv"), loops = rows(out / "loops.csv");
                EXPECT_GE(sites_on_a_loop(sites, tree, loops, loops.size()), std::min(target / 100.0, reach) - 1e-12);
            }
        }
    }
}

// West Oakland's streets are nearly a tree: every road path between two sites runs in a tree
// trench, so loops can only leave the tree where a street crosses it.
TEST(SteinerTree, LoopsEndWhereStreetsCrossTheTree) {
    Scratch s;
    const std::optional<City> c = west_oakland(s / "wo");
    if (!c) GTEST_SKIP() << "the extract is not installed";
    const Json st = design(*c, s / "steiner", " --looping optimal"),
               span = design(*c, s / "spanning", " --looping optimal --tree spanning");
    EXPECT_EQ(span["network"]["loops"], 0);
    EXPECT_GT(st["network"]["loops"].get<int>(), 0);
    EXPECT_GT(st["on_loop"]["points"]["on_loop"].get<int>(), 0);
    EXPECT_GT(st["trenches"]["after_any_one_cut"]["points"]["secure"].get<int>(), 0);
}

TEST(SteinerTree, TreeMethodsRefusedWhereTheyCannotRun) {
    Scratch s;
    const City c = write_city(s / "a", 6, 8, 2);
    struct Case {
        std::string args, message;
    } cases[] = {
        {"design " + q(NETPLAN_EXAMPLE) + " --tree steiner --out " + q(s / "o1"),
         "--tree steiner needs --roads: a Steiner tree is sought in the road graph (allowed without --roads: spanning)"},
        {"design " + q(c.sites) + " --candidates --roads " + q(c.roads) + " --tree best --out " + q(s / "o2"), "--tree"},
    };
    for (const Case& k : cases) {
        const Outcome r = netplan_test::netplan(k.args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(k.message), std::string::npos) << r.output;
    }
    // Without roads the tree is the libraries' alone: no report, no file of its own.
    const Outcome r = netplan_test::netplan("design " + q(NETPLAN_EXAMPLE) + " --tree spanning --out " + q(s / "o3"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(Json::parse(read(s / "o3" / "summary.json")).contains("tree"));
    EXPECT_FALSE(fs::exists(s / "o3" / "steiner_tree.csv"));
}

}  // namespace
