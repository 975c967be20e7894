// netplan -- the design command of a backhaul network: tree, loops and routes from CSV inputs.
#include "app/design.h"
#include "stages/looping_options.h"
#include "maps/html/write_html.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv) {
    CLI::App app{"netplan: designs a backhaul network with the netstage libraries"};
    app.require_subcommand(1);
    CLI::App* design = app.add_subcommand(
        "design",
        "Tree (PreKruskal, Kruskal), loops (Bouclage) and routes (Dijkstra) for INPUT_DIR, which "
        "holds points.csv (id,sup,taille[,lon,lat][,name]), links.csv (id1,id2,cost,built) and "
        "demands.csv (origin,destination)");

    netplan::DesignRequest req;
    netplan::LoopingOptions o;
    std::string score = "taille", params;
    int stop_points = 0, stop_hubs = 0, stop_large = 0, stop_taille = 0;
    design->add_option("INPUT_DIR", req.input_dir, "folder of the three CSV files")->required();
    design->add_option("--out", req.out_dir, "output folder, written whole at the end")->required();

    std::vector<CLI::Option*> named;
    named.push_back(design->add_option("--score", score, "score links by the points or the taille they secure")
                        ->check(CLI::IsMember({"points", "taille"}))
                        ->default_str("taille"));
    named.push_back(design->add_flag("--per-cost,!--no-per-cost", o.per_cost,
                                     "divide the score by the link's cost (default: yes)"));
    named.push_back(design->add_flag("--hubs-on-one-loop", o.hubs_on_one_loop,
                                     "hub points (sup = 1 or more) start on one common loop"));
    auto pct = [&](const char* name, int& v, const char* what) {
        named.push_back(design->add_option(name, v, what)->check(CLI::Range(0, 100))->type_name("PCT"));
    };
    pct("--stop-points", stop_points, "stop once this share of points is on a loop");
    pct("--stop-hubs", stop_hubs, "stop once this share of hub points is on a loop");
    pct("--stop-large", stop_large, "stop once this share of large points is on a loop");
    pct("--stop-taille", stop_taille, "stop once this share of taille is on a loop");
    named.push_back(design->add_option("--large-size", o.large_size, "taille from which a point is large")
                        ->default_str("10000"));
    design->add_option("--tiles", req.tiles,
                       "background tiles for design.html, a URL template such as "
                       "https://tile.example.org/{z}/{x}/{y}.png (default: none; the page then makes no request)")
        ->type_name("URL-TEMPLATE")
        ->check([](const std::string& u) {
            return netplan::valid_tile_template(u) ? std::string()
                                                    : "an http:// or https:// URL with {z}, {x} and {y}";
        });
    CLI::Option* raw = design->add_option("--params", params,
                                          "the 13 looping entries a,b,... (instead of the named options)");
    for (CLI::Option* n : named) raw->excludes(n);

    try {
        app.parse(argc, argv);
        o.score_points = score == "points";
        auto set = [&](const char* name, int v, std::optional<int>& into) {
            if (design->count(name)) into = v;
        };
        set("--stop-points", stop_points, o.stop_points);
        set("--stop-hubs", stop_hubs, o.stop_hubs);
        set("--stop-large", stop_large, o.stop_large);
        set("--stop-taille", stop_taille, o.stop_taille);
        req.table = raw->count() ? netplan::parse_params(params) : netplan::to_table(o);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "netplan: error: %s\n", e.what());
        return 2;
    }
    return netplan::run_design(req, stdout, stderr);
}
