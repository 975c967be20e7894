#include "app/design.h"

#include "app/load_input.h"
#include "app/out_dir.h"
#include "app/progress.h"
#include "inputs/read_input.h"
#include "maps/html/write_html.h"
#include "maps/map_frame.h"
#include "maps/write_svg.h"
#include "planning/design_looping.h"
#include "reports/summary.h"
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

void warn_dropped(Progress& p, const std::string& file, const char* what, const Dropped& d,
                  const std::string& unit) {
    if (d.count == 0) return;
    std::string lines;
    for (int l : d.first_lines) lines += (lines.empty() ? "" : ", ") + std::to_string(l);
    if (d.count > static_cast<int>(d.first_lines.size())) lines += ", ...";
    const char* s = d.count > 1 ? "s" : "";
    p.warn(file + ": " + std::to_string(d.count) + " " + what + s +
           " left out, naming a point that is not in the points (" + unit + s + " " + lines + ")");
}

Input read_inputs(const DesignRequest& r, Progress& p) {
    p.start("reading " + r.input_dir);
    LoadedInput loaded = load_input(r.input_dir, r.gis);
    Input in = std::move(loaded.input);
    p.done(std::to_string(in.points.size()) + " points, " +
           std::to_string(in.built.size() + in.candidates.size()) + " links, " +
           std::to_string(in.demands.size()) + " demands");
    for (const std::string& w : in.warnings) p.warn(w);
    warn_dropped(p, loaded.links_place, "link", in.dropped_links, loaded.unit);
    warn_dropped(p, loaded.demands_place, "demand", in.dropped_demands, loaded.unit);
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
void write_outputs(OutputFolder& f, const Outcome& o, const PageOptions& page) {
    write_links_csv(f.file("tree.csv"), o.d.tree, &o.in.points);
    write_links_csv(f.file("loops.csv"), o.d.loops, &o.in.points);
    write_routes_csv(f.file("routes.csv"), o.d.routes, &o.in.points);
    write_demand_report_csv(f.file("demand_report.csv"), o.in.demands, o.paths);
    write_geojson(f.file("network.geojson"), o.in, o.d, o.on_loop);
    const PlaneLayout plane = network_layout(o.in.points, o.d.network);  // both maps, no coordinates
    write_svg(f.file("design.svg"), o.in, o.d, o.on_loop, o.s, plane);
    write_html(f.file("design.html"), o.in, o.d, o.on_loop, o.paths, o.s, plane, page);
    write_gpkg(f.file("design.gpkg"), o.in, o.d, o.on_loop);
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
        progress.done();

        progress.start("writing " + r.out_dir);
        write_outputs(folder, o, PageOptions{r.tiles});
        const double bound_ms = r.looping.optimal ? 0 : 1000 * looped.looping.solver_seconds;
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
