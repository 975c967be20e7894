// The design core's API as a face uses it: design() from a path or from columns, write_outputs()
// with all files or some, the texts without a folder, and the interrupted hook.
#include "support.h"

#include "core/netplan.h"
#include "reports/write_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace netplan_test;
using nlohmann::json;

const fs::path kFixture = NETPLAN_FIXTURE;
const fs::path kRegional = fs::path(NETPLAN_EXAMPLES) / "regional";

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::stringstream s(line);
    while (std::getline(s, cell, ',')) out.push_back(cell);
    if (!line.empty() && line.back() == ',') out.push_back("");
    return out;
}

// A CSV file of plain fields (no quotes) as columns by header name.
std::map<std::string, std::vector<std::string>> columns(const fs::path& file) {
    std::stringstream in(read(file));
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> head = split(line);
    std::map<std::string, std::vector<std::string>> c;
    for (const std::string& h : head) c[h];
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const std::vector<std::string> row = split(line);
        for (size_t k = 0; k < head.size(); ++k) c[head[k]].push_back(row.at(k));
    }
    return c;
}

netplan::HostWhole ints(const std::vector<std::string>& v) {
    netplan::HostWhole out;
    for (const std::string& s : v) out.ints.push_back(std::stoll(s));
    return out;
}

std::vector<double> doubles(const std::vector<std::string>& v) {
    std::vector<double> out;
    for (const std::string& s : v) out.push_back(std::strtod(s.c_str(), nullptr));
    return out;
}

// The CSV folder as a host hands it over; with_links false leaves links.csv out.
netplan::HostTables tables_of(const fs::path& dir, bool with_links = true) {
    netplan::HostTables t;
    auto p = columns(dir / "points.csv");
    t.points.id = ints(p["id"]), t.points.sup = ints(p["sup"]), t.points.taille = ints(p["taille"]);
    if (p.count("lon")) t.points.lon = doubles(p["lon"]), t.points.lat = doubles(p["lat"]);
    if (p.count("name")) t.points.name = p["name"];
    if (with_links) {
        auto l = columns(dir / "links.csv");
        netplan::HostLinks links;
        links.id1 = ints(l["id1"]), links.id2 = ints(l["id2"]), links.cost = doubles(l["cost"]);
        links.built = ints(l["built"]);
        t.links = links;
    }
    auto d = columns(dir / "demands.csv");
    t.demands.origin = ints(d["origin"]), t.demands.destination = ints(d["destination"]);
    return t;
}

netplan::DesignRequest request(const fs::path& input) {
    netplan::DesignRequest r;
    r.input = input.string();
    return r;
}

// summary.json without what tells a run's source and time apart.
json figures(const std::string& summary) {
    json j = json::parse(summary);
    j["input"].erase("source");
    j["input"].erase("files");
    for (auto& [name, stage] : j["stages"].items()) stage.erase("ms");
    j["looping"].erase("solver_seconds");
    return j;
}

std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Columns give the design their CSV folder gives, file for file: with links, and with the
// candidates made from the points (no links.csv).
TEST(Core, HostTablesDesignAsTheirCsvFolder) {
    struct Case {
        const char* name;
        fs::path dir;
        bool candidates;
    };
    Scratch s;
    const fs::path points_only = s / "points-only";
    fs::create_directories(points_only);
    for (const char* f : {"points.csv", "demands.csv"}) fs::copy_file(kRegional / f, points_only / f);
    for (const Case& c : {Case{"fixture", kFixture, false}, Case{"regional", kRegional, false},
                          Case{"regional_candidates", points_only, true}}) {
        netplan::DesignRequest from_csv = request(c.dir), from_host = request(c.dir);
        from_csv.gis.make_candidates = from_host.gis.make_candidates = c.candidates;
        from_host.tables = tables_of(c.dir, !c.candidates);
        std::vector<std::string> csv_warnings, host_warnings;
        netplan::Hooks h1, h2;
        h1.warn = [&](const std::string& w) { csv_warnings.push_back(w); };
        h2.warn = [&](const std::string& w) { host_warnings.push_back(w); };
        const netplan::MeasuredDesign a = netplan::design(from_csv, h1), b = netplan::design(from_host, h2);
        EXPECT_EQ(figures(netplan::summary_json(a)), figures(netplan::summary_json(b))) << c.name;
        EXPECT_EQ(csv_warnings.size(), host_warnings.size()) << c.name;
        for (const auto& [m, out] : {std::pair{&a, "csv"}, std::pair{&b, "host"}}) {
            netplan::OutputRequest o;
            o.out_dir = (s / c.name / out).string();
            o.files = {"tree.csv", "loops.csv", "routes.csv", "demand_report.csv", "network.geojson"};
            if (c.candidates) o.files.push_back("candidates.csv");
            netplan::write_outputs(*m, o);
        }
        for (const auto& f : files_in(s / c.name / "csv"))
            if (f != ".netplan-stamp.json")
                EXPECT_EQ(read(s / c.name / "csv" / f), read(s / c.name / "host" / f)) << c.name << " " << f;
        if (c.candidates)  // `netplan candidates` makes the links this design was made from
            EXPECT_EQ(netplan::candidates_csv(from_host), read(s / c.name / "csv" / "candidates.csv"));
    }
}

// Only the files named are written, in the order of every run and summary.json last; a name of no
// output, candidates.csv of a design whose candidates came with the input, or a crs of no
// coordinate system is refused before OUT_DIR is made. The texts a face shows without a folder are the files' own.
TEST(Core, WritesTheFilesAskedSummaryLast) {
    Scratch s;
    const netplan::MeasuredDesign m = netplan::design(request(kFixture));
    const fs::path all = s / "all", some = s / "some";
    netplan::OutputRequest o;
    o.out_dir = all.string();
    const std::vector<std::string> every = netplan::write_outputs(m, o);
    EXPECT_EQ(every, netplan::output_names(m));
    EXPECT_EQ(every.back(), "summary.json");
    EXPECT_EQ(std::count(every.begin(), every.end(), "candidates.csv"), 0);

    o.out_dir = some.string();
    o.files = {"summary.json", "design.gpkg", "tree.csv"};
    EXPECT_EQ(netplan::write_outputs(m, o), (std::vector<std::string>{"tree.csv", "design.gpkg", "summary.json"}));
    EXPECT_EQ(files_in(some),
              (std::vector<std::string>{".netplan-stamp.json", "design.gpkg", "summary.json", "tree.csv"}));
    EXPECT_EQ(read(some / "tree.csv"), read(all / "tree.csv"));
    EXPECT_EQ(figures(read(some / "summary.json")), figures(read(all / "summary.json")));
    EXPECT_EQ(figures(netplan::summary_json(m)), figures(read(all / "summary.json")));
    EXPECT_EQ(netplan::page_html(m), read(all / "design.html"));

    for (const char* bad : {"trees.csv", "candidates.csv", ".netplan-stamp.json", "../tree.csv"}) {
        o.out_dir = (s / "refused").string();
        o.files = {"tree.csv", bad};
        try {
            netplan::write_outputs(m, o);
            ADD_FAILURE() << bad << " was written";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "' is no output"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("allowed: tree.csv, "), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(s / "refused")) << bad;
    }
    o.files.clear();
    o.crs = "EPSG:999999";
    EXPECT_THROW(netplan::write_outputs(m, o), std::invalid_argument);
    EXPECT_FALSE(fs::exists(s / "refused"));
}

// Interrupted at any step, a design throws Interrupted and writes nothing: the output folder does
// not appear, an earlier one stays as it was, and no temporary entry is left beside it.
TEST(Core, InterruptedStopsTheRunAndWritesNothing) {
    Scratch s;
    const fs::path out = s / "out";
    netplan::OutputRequest o;
    o.out_dir = out.string();
    // Polls counted on an uninterrupted run: every one of them is a place to stop.
    int polls = 0;
    netplan::Hooks count;
    count.interrupted = [&] { return ++polls, false; };
    netplan::DesignRequest r = request(kFixture);
    r.looping.optimal = true;
    const netplan::MeasuredDesign m = netplan::design(r, count);
    const int design_polls = polls;
    netplan::write_outputs(m, o, count);
    const int all_polls = polls;
    ASSERT_GT(design_polls, 6);  // reading, each library call, measuring
    ASSERT_GT(all_polls - design_polls, 9);  // each file
    const std::string earlier = read(out / "summary.json");
    fs::remove_all(out);

    for (const bool existing : {false, true}) {
        if (existing) netplan::write_outputs(m, o);
        const std::string before = existing ? read(out / "summary.json") : "";
        for (int stop = 1; stop <= all_polls; ++stop) {
            int n = 0;
            netplan::Hooks h;
            h.interrupted = [&] { return ++n >= stop; };
            bool thrown = false;
            try {
                const netplan::MeasuredDesign again = netplan::design(r, h);
                netplan::write_outputs(again, o, h);
            } catch (const netplan::Interrupted&) {
                thrown = true;
            }
            EXPECT_TRUE(thrown) << "poll " << stop;
            EXPECT_EQ(fs::exists(out), existing) << "poll " << stop;
            if (existing) EXPECT_EQ(read(out / "summary.json"), before) << "poll " << stop;
            EXPECT_EQ(files_in(s.dir()), existing ? std::vector<std::string>{"out"} : std::vector<std::string>{})
                << "poll " << stop;
        }
    }
    EXPECT_FALSE(earlier.empty());
}

}  // namespace
