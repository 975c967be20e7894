#include "app/design.h"

#include "app/load_input.h"
#include "app/out_dir.h"
#include "app/progress.h"
#include "inputs/read_input.h"
#include "maps/cost_unit.h"
#include "maps/html/write_html.h"
#include "maps/map_frame.h"
#include "maps/write_svg.h"
#include "planning/design_looping.h"
#include "reports/links_csv.h"
#include "reports/summary.h"
#include "reports/write_file.h"
#include "reports/write_geojson.h"
#include "reports/write_gpkg.h"
#include "reports/write_tables.h"
#include "stages/analysis.h"
#include "stages/demand_paths.h"
#include "stages/stages.h"

#include <chrono>
#include <exception>
#include <new>
#include <vector>

namespace netplan {

namespace {

using Clock = std::chrono::steady_clock;

Input read_inputs(const DesignRequest& r, Progress& p) {
    p.start("reading " + r.input_dir);
    LoadedInput loaded = load_input(r.input_dir, r.gis);
    Input in = std::move(loaded.input);
    p.done(std::to_string(in.points.size()) + " points, " +
           std::to_string(in.built.size() + in.candidates.size()) + " links, " +
           std::to_string(in.demands.size()) + " demands");
    for (const std::string& w : loaded.warnings) p.warn(w);
    return in;
}

// What a design run has made, for the files written from it.
struct Outcome {
    const Input& in;
    const Design& d;
    std::vector<bool> on_loop;
    std::vector<DemandPath> paths;
    Summary s;
};

// Every output file but summary.json, which is written last with the run's own time: one line
// per file.
void write_outputs(OutputFolder& f, const Outcome& o, const PageOptions& page, bool made_candidates,
                   const std::string& crs) {
    write_links_csv(f.file("tree.csv"), o.d.tree, &o.in);
    write_links_csv(f.file("loops.csv"), o.d.loops, &o.in);
    write_routes_csv(f.file("routes.csv"), o.d.routes, &o.in);
    write_demand_report_csv(f.file("demand_report.csv"), o.in.demands, o.paths);
    write_geojson(f.file("network.geojson"), o.in, o.d, o.on_loop);
    const PlaneLayout plane = network_layout(o.in.points, o.d.network);  // both maps, no coordinates
    write_svg(f.file("design.svg"), o.in, o.d, o.on_loop, o.s, plane, page.cost_unit);
    write_html(f.file("design.html"), o.in, o.d, o.on_loop, o.paths, o.s, plane, page);
    write_gpkg(f.file("design.gpkg"), o.in, o.d, o.on_loop, crs);
    // Candidates made from the points, kept as the links.csv that gives this design again.
    if (made_candidates) write_file(f.file("candidates.csv"), links_csv(o.in.built, o.in.candidates));
}

CommandOptions command_options(const DesignRequest& r) {
    CommandOptions c{r.looping.method, r.looping.time_limit, r.gis.snap_m, std::nullopt, r.tiles,
                     r.overwrite, r.quiet};
    if (r.gis.make_candidates) c.candidates = r.gis.candidates;
    c.protect = r.looping.protect;
    return c;
}

double library_ms(const StageTimes& t) {
    return t.prekruskal_ms + t.kruskal_ms + t.bouclage_ms + t.dijkstra_ms;
}

}  // namespace

int run_design(const DesignRequest& r, std::FILE* out, std::FILE* err) {
    try {
        const auto t0 = Clock::now();
        Progress progress(err, r.quiet);
        const Input in = read_inputs(r, progress);
        OutputFolder folder(r.out_dir, r.overwrite, NETPLAN_VERSION);

        const planning::LoopedDesign looped =
            planning::design_with_looping(in, r.table, r.looping, progress.hook());
        const Design& d = looped.design;
        progress.start("measuring the design");
        Outcome o{in, d, on_a_loop(in.points, d.network), {}, {}};
        o.paths = demand_paths(in.points, d.routes, in.demands);
        o.s = summarize(r.input_dir, in, d, r.table, o.on_loop, o.paths);
        o.s.looping = looped.looping;
        o.s.command = command_options(r);
        progress.done();

        progress.start("writing " + r.out_dir);
        o.s.crs = r.crs;
        PageOptions page;
        page.tiles = r.tiles;
        page.cost_unit = cost_unit(r.gis.make_candidates ? &r.gis.candidates : nullptr);
        write_outputs(folder, o, page, r.gis.make_candidates, r.crs);
        const double bound_ms = looped.after_stages_ms;
        o.s.ms.netplan_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() -
                            library_ms(d.ms) - bound_ms;
        write_summary_json(folder.file("summary.json"), o.s);
        folder.commit();
        progress.done();

        if (!r.quiet) {
            print_summary(out, o.s);
            std::string names;
            for (const std::string& f : folder.files()) names += (names.empty() ? "" : ", ") + f;
            std::fprintf(out, "outputs    %s/ (%s)\n", r.out_dir.c_str(), names.c_str());
        }
        return 0;
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "netplan: error: %s\n", kOutOfMemory);
    } catch (const std::exception& e) {
        std::fprintf(err, "netplan: error: %s\n", e.what());
    }
    return 1;
}

}  // namespace netplan
