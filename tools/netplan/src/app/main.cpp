// netplan -- the design command of a backhaul network: tree, loops and routes from CSV inputs.
#include "app/candidates.h"
#include "app/design.h"
#include "base/tile_source.h"
#include "app/design_help.h"
#include "folder/interrupt.h"
#include "app/number_checks.h"
#include "folder/out_dir.h"
#include "planning/method_options.h"
#include "reports/write_gpkg.h"
#include "stages/looping_options.h"
#include "core/tree_step.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <stdexcept>
#include <strings.h>

namespace {

using netplan::whole;

struct LoopingFlags {
    netplan::LoopingOptions o;
    std::string score = "taille", params;
    bool per_cost = false, no_per_cost = false;
    int stop_points = 0, stop_hubs = 0, stop_large = 0, stop_taille = 0;
    CLI::Option* raw = nullptr;
};

struct TileFlags {
    std::string url;
    std::vector<std::string> subdomains;
    CLI::Option *tiles = nullptr, *named = nullptr;
};

void add_output_options(CLI::App* design, netplan::DesignCommand& req, TileFlags& t) {
    design->add_option("INPUT_DIR", req.design.input,
                       "folder of points.csv, links.csv and demands.csv, a GeoPackage, or a folder of GIS files")
        ->required();
    design->add_option("--out", req.output.out_dir, "output folder (parents are created), written whole at the end")
        ->required()
        ->type_name("OUT_DIR")
        ->check(CLI::Validator([](std::string& s) { return s.empty() ? "an empty path names no folder" : ""; }, ""));
    design->add_flag("--overwrite", req.output.overwrite,
                     "replace OUT_DIR even when it holds files netplan did not write or that changed");
    design->add_flag("--quiet", req.output.quiet, "print errors only: no progress, warnings or summary");
    design->add_option("--outputs", req.output.files,
                       "the output files to write, comma-separated (default: all): tree.csv, loops.csv, routes.csv, "
                       "demand_report.csv, network.geojson, design.svg, design.html, design.gpkg, candidates.csv "
                       "(with --candidates) and summary.json")
        ->delimiter(',')
        ->type_name("LIST");
    t.tiles = design->add_option("--tiles", t.url,
                                 "background map tiles for design.html, a URL template "
                                 "http(s)://host[:port]/path with {z}, {x} and {y} and, in the host, {s} "
                                 "for one of --tiles-subdomains, such as https://{s}.tile.example.org/{z}/{x}/{y}.png "
                                 "(default: none, and the page makes no request); the page's security "
                                 "policy lets images come from those hosts alone")
                  ->type_name("URL-TEMPLATE");
    t.named = design->add_option("--tiles-subdomains", t.subdomains,
                                 "what {s} in the --tiles host stands for, comma-separated (default: a,b,c)")
                  ->delimiter(',')
                  ->type_name("LIST")
                  ->needs(t.tiles);
    design->add_option("--crs", req.output.crs,
                       "coordinate system of design.gpkg: input (the points layer's own; WGS 84 when it declares "
                       "none, and for CSV inputs) or EPSG:n; network.geojson stays in WGS 84")
        ->type_name("input|EPSG:n")
        ->default_str("EPSG:4326")
        ->transform(CLI::Validator([](std::string& c) {
            if (c.size() > 5 && strncasecmp(c.c_str(), "epsg:", 5) == 0) c = "EPSG:" + c.substr(5);
            const auto why = netplan::crs_problem(c);
            return why ? *why : std::string();
        }, ""));
}

void add_looping_options(CLI::App* design, LoopingFlags& f) {
    std::vector<CLI::Option*> named;
    named.push_back(design->add_option("--score", f.score,
                                       "rank candidate links by the points they bring onto a loop "
                                       "(points) or by the sum of those points' taille (taille, the default); "
                                       "NETSTAGE2_SCORE_POINTS")
                        ->check(CLI::IsMember({"points", "taille"}).description(""))
                        ->type_name("points|taille"));
    CLI::Option* per = design->add_flag("--per-cost", f.per_cost, "divide that score by the link's cost (the default); NETSTAGE2_PER_WEIGHT");
    CLI::Option* no_per = design->add_flag("--no-per-cost", f.no_per_cost, "rank by the score alone");
    per->excludes(no_per);
    named.push_back(per);
    named.push_back(no_per);
    named.push_back(design->add_flag("--hubs-on-one-loop", f.o.hubs_on_one_loop,
                                     "the hubs (sup 1) start on one common loop; NETSTAGE2_SUP_ON_ONE_LOOP"));
    const CLI::Validator pct = whole(0, 100, "a whole percentage from 0 to 100");
    auto stop = [&](const char* name, int& v, const char* what) {
        named.push_back(design->add_option(name, v, what)->check(pct)->type_name("PCT"));
    };
    stop("--stop-points", f.stop_points, "stop looping a sub-network once PCT% of its points are on a loop "
         "(its sites: the greedy looping on the improved trench tree counts no junction); "
         "NETSTAGE2_STOP_POINTS, NETSTAGE2_STOP_POINTS_PCT");
    stop("--stop-hubs", f.stop_hubs, "... once PCT% of its hubs are on a loop; NETSTAGE2_STOP_SUP, NETSTAGE2_STOP_SUP_PCT");
    stop("--stop-large", f.stop_large, "... once PCT% of its large points are on a loop; NETSTAGE2_STOP_LARGE, "
         "NETSTAGE2_STOP_LARGE_PCT");
    stop("--stop-taille", f.stop_taille, "... once PCT% of its taille is on a loop; NETSTAGE2_STOP_TAILLE, "
         "NETSTAGE2_STOP_TAILLE_PCT");
    named.push_back(design->add_option("--large-size", f.o.large_size,
                                       "taille from which a point is large (default 10000); NETSTAGE2_LARGE_SIZE")
                        ->check(whole(0, 2147483647, "a whole number of 0 or more"))
                        ->type_name("N"));
    std::string entries;
    for (int i = 0; i < NETSTAGE2_PARAM_COUNT; ++i)
        entries += std::string(i ? ", " : "") + netplan::table_entry_name(i);
    f.raw = design->add_option("--params", f.params,
                               "the 13 entries of the looping table, instead of the named options, "
                               "in the order of enum netstage2_param: " + entries)
                ->type_name("LIST");
    for (CLI::Option* n : named) f.raw->excludes(n);
}

// The table Bouclage reads, from the options given; throws std::invalid_argument.
netplan::LoopingTable looping_table(CLI::App* design, LoopingFlags& f) {
    if (f.raw->count()) return netplan::parse_params(f.params);
    f.o.score_points = f.score == "points";
    f.o.per_cost = !f.no_per_cost;
    const auto set = [&](const char* name, int v, std::optional<int>& into) {
        if (design->count(name)) into = v;
    };
    set("--stop-points", f.stop_points, f.o.stop_points);
    set("--stop-hubs", f.stop_hubs, f.o.stop_hubs);
    set("--stop-large", f.stop_large, f.o.stop_large);
    set("--stop-taille", f.stop_taille, f.o.stop_taille);
    return netplan::to_table(f.o);
}

}  // namespace

int main(int argc, char** argv) {
    netplan::watch_interrupts();
    CLI::App app{"netplan " NETPLAN_VERSION ": designs a backhaul network with the netstage libraries"};
    app.set_version_flag("--version", "netplan " NETPLAN_VERSION);
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string("netplan: error: ") + e.what() + "\nnetplan: run with --help for more information.\n";
    });
    app.require_subcommand(1);
    CLI::App* design = app.add_subcommand("design", netplan::kDesignHelp);
    design->footer(netplan::kDesignFooter);

    netplan::DesignCommand req;
    LoopingFlags flags;
    TileFlags tiles;
    add_output_options(design, req, tiles);
    add_looping_options(design, flags);
    netplan::planning::LoopingFlags method;
    netplan::planning::add_method_options(design, method);
    netplan::add_gis_options(*design, req.design.gis, true);
    design->add_flag("--candidates", req.design.gis.make_candidates,
                     "make the candidate links from the points' coordinates (the input has none)");
    design->get_option("--roads")->needs("--candidates");
    design->add_option("--tree", req.design.tree,
                       "the trench tree: steiner (the default with --roads, and only with it) improves the "
                       "libraries' tree into a cheaper one through junctions of the streets, with a proven bound; "
                       "spanning (the default without --roads) keeps the libraries' tree alone")
        ->check(CLI::IsMember({"steiner", "spanning"}));
    netplan::CandidatesRequest cand;
    CLI::App* candidates = netplan::add_candidates_command(app, cand);
    try {
        app.parse(argc, argv);
        if (design->parsed()) {
            req.design.table = looping_table(design, flags);
            req.design.looping = netplan::planning::looping_choice(req.design.table, method);
            netplan::tree_method(req.design.tree, req.design.gis.roads.given());  // a usage error when it cannot run
            if (tiles.tiles->count())
                req.output.tiles = netplan::parse_tile_template(
                    tiles.url, tiles.named->count() ? tiles.subdomains : netplan::kDefaultSubdomains,
                    tiles.named->count() > 0);
            if (const auto why = netplan::unsafe_out_dir(req.output.out_dir, req.design.input))
                throw std::invalid_argument(*why);
            netplan::check_outputs(req);
        }
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "netplan: error: %s\n", e.what());
        return 2;
    }
    if (candidates->parsed()) return netplan::run_candidates(cand, stdout, stderr);
    return netplan::run_design(req, stdout, stderr);
}
