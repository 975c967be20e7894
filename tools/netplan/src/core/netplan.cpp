#include "core/netplan.h"

#include "core/load_input.h"
#include "core/road_loops_step.h"
#include "core/tree_step.h"
#include "maps/cost_unit.h"
#include "maps/html/write_html.h"
#include "maps/write_svg.h"
#include "planning/design_looping.h"
#include "planning/optimal_looping.h"
#include "core/site_target.h"
#include "reports/links_csv.h"
#include "reports/summary.h"
#include "reports/trenches_csv.h"
#include "base/write_file.h"
#include "reports/write_geojson.h"
#include "reports/write_gpkg.h"
#include "reports/write_tables.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace netplan {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void poll(const Hooks& h) {
    if (h.interrupted && h.interrupted()) throw Interrupted();
}
void start(const Hooks& h, const std::string& what) {
    poll(h);
    if (h.start) h.start(what);
}
void done(const Hooks& h, const std::string& what = "") {
    if (h.done) h.done(what);
}
// Each measure of the design a step of its own.
MeasureSteps measure_steps(const Hooks& h) {
    return {[&h](const std::string& what) { start(h, what); }, [&h](const std::string& what) { done(h, what); }};
}

LoadedInput read(const DesignRequest& r, const Hooks& h) {
    start(h, "reading " + r.input);
    LoadedInput l = r.tables ? load_tables(*r.tables, r.input, r.gis) : load_input(r.input, r.gis);
    const Input& in = l.input;
    done(h, std::to_string(in.points.size()) + " points, " + std::to_string(in.built.size() + in.candidates.size()) +
                " links, " + std::to_string(in.demands.size()) + " demands");
    if (h.note)
        for (const std::string& n : l.notes) h.note(n);
    if (h.warn)
        for (const std::string& w : l.warnings) h.warn(w);
    return l;
}

PageOptions page_options(const MeasuredDesign& m, const std::optional<TileSource>& tiles) {
    PageOptions page;
    page.tiles = tiles;
    page.cost_unit = cost_unit(m.asked.gis.make_candidates ? &m.asked.gis.candidates : nullptr);
    if (m.asked.gis.make_candidates && m.asked.gis.roads.given()) page.cost_unit.text = "trench cost";
    return page;
}

// The stages on the improved tree's input. A points stop target of the greedy looping counts the
// sites alone: Bouclage runs without it and each sub-network keeps the prefix of its rows at which
// its sites reach it (the other methods count every point they are given).
planning::LoopedDesign loop_the_tree(const TreeStep& step, const DesignRequest& r, const StageHook& stage,
                                     const AvailableAfterTree& available) {
    const std::optional<int> target = options_of(r.table).stop_points;
    if (!target || step.junctions == 0 || r.looping.method != planning::kGreedyLooping.name ||
        r.looping.protect != planning::Protect::kLinks)
        return planning::design_with_looping(step.input, r.table, r.looping, stage, available);
    if (const std::string why = planning::refusal(r.table, r.looping); !why.empty()) throw std::invalid_argument(why);
    const Input& in = step.input;
    const int sites = in.points.size() - step.junctions;
    LoopingTable without = r.table;
    without[NETSTAGE2_STOP_POINTS] = 0;
    const LoopingStage to_target = {"Bouclage, to the sites' target",
                                    [&](const Links& current, const Links& available, const Links& greedy) {
                                        return sites_target_loops(in.points, sites, current, available,
                                                                            greedy, *target);
                                    }};
    planning::LoopedDesign out;
    out.design = run_stages(in, without, stage, to_target, available);
    Links current = in.built;
    current.append(out.design.tree);
    const char* step_name = "bounding the loops' cost (CBC)";
    if (stage) stage(step_name, -1.0);
    out.looping = planning::greedy_gap(in.points, current, out.design.available, out.design.loops, r.table,
                                       r.looping.time_limit.value_or(planning::kGreedyLooping.default_seconds));
    out.looping.method = planning::kGreedyLooping.name;
    out.after_stages_ms = 1000 * out.looping.solver_seconds;
    if (stage) stage(step_name, out.after_stages_ms);
    return out;
}

// The design on the improved trench tree: the stages run on the input where it is built (its
// junctions after the sites), then the tree's links are the design's tree again and the input the
// planner gave, with the junctions and the tree's lines, is what the design shows.
struct SteinerDesign {
    Input shown;
    planning::LoopedDesign looped;
    std::shared_ptr<RoadLoops> road_loops;  // the loops' candidates, off the tree's trenches
};
SteinerDesign design_on_tree(const LoadedInput& l, TreeStep& step, const Design& first, const DesignRequest& r,
                             const StageHook& stage) {
    SteinerDesign out;
    const AvailableAfterTree available = loops_off_the_tree(l, step, r.gis.candidates, out.road_loops);
    out.looped = loop_the_tree(step, r, stage, available);
    Design& d = out.looped.design;
    Links tree = step.tree;
    tree.append(d.tree);  // Kruskal's rows, should parts remain that the improved tree leaves apart
    d.tree = std::move(tree);
    // Components of the built links as the planner's input has them; each junction is one of its own.
    d.labels = first.labels;
    int label = first.labels.empty() ? 0 : *std::max_element(first.labels.begin(), first.labels.end());
    for (int j = 0; j < step.junctions; ++j) d.labels.push_back(++label);
    out.shown = std::move(step.input);
    out.shown.built = l.input.built;
    out.shown.built_lines = l.input.built_lines;
    for (auto& [key, line] : step.lines) out.shown.candidate_lines.emplace(key, line);
    if (out.road_loops) keep_loop_lines(out.shown, *out.road_loops, d.loops);
    return out;
}

double library_ms(const StageTimes& t) { return t.prekruskal_ms + t.kruskal_ms + t.bouclage_ms + t.dijkstra_ms; }

// The outputs asked, in the order written; throws std::invalid_argument for a name of none or a
// crs of no coordinate system.
std::vector<std::string> asked_names(const MeasuredDesign& m, const OutputRequest& o) {
    if (const auto why = crs_problem(o.crs)) throw std::invalid_argument("crs " + *why);
    const std::vector<std::string>& files = o.files;
    const std::vector<std::string> all = output_names(m);
    if (files.empty()) return all;
    std::vector<std::string> out;
    for (const std::string& f : files)
        if (std::find(all.begin(), all.end(), f) == all.end()) {
            std::string allowed;
            for (const std::string& a : all) allowed += (allowed.empty() ? "" : ", ") + a;
            throw std::invalid_argument("'" + f + "' is no output of this design (allowed: " + allowed + ")");
        }
    for (const std::string& a : all)
        if (std::find(files.begin(), files.end(), a) != files.end()) out.push_back(a);
    return out;
}

}  // namespace

namespace {

MeasuredDesign design_steiner(const DesignRequest& r, const LoadedInput& l, const Hooks& h, const StageHook& stage,
                              Clock::time_point t0) {
    start(h, "improving the trench tree");
    // Kruskal's tree, whose trenches the search starts from: the stages on the points and links
    // alone, with nothing to loop and no demand to route.
    Input links_only;
    links_only.points = l.input.points;
    links_only.built = l.input.built;
    links_only.candidates = l.input.candidates;
    const Design first = run_stages(links_only, r.table, {}, {}, [](const Links&) { return Links(); });
    TreeStep step = tree_step(l, first.tree, r.gis.roads, r.gis.candidates.cost_fixed, true);
    done(h, std::to_string(step.tree.size()) + " links, " + std::to_string(step.junctions) + " junctions");
    poll(h);
    const steiner::SteinerReport report = step.report;
    const int junctions = step.junctions;
    SteinerDesign s = design_on_tree(l, step, first, r, stage);
    const auto paths = std::make_shared<const RoadLoops>(std::move(step.paths));
    start(h, "measuring the design");
    // Its trenches: the tree's links along their own paths, the loops along theirs; its junctions
    // counted nowhere.
    MeasuredDesign m = measure_design(DesignAsked{r.input, r.table, r.looping, r.gis}, std::move(s.shown),
                                      std::move(s.looped.design), s.looped.looping, l.roads,
                                      std::move(s.road_loops), measure_steps(h), paths, junctions);
    m.spanning = first.tree;
    Design spanning;
    spanning.tree = first.tree;
    m.spanning_m = row_lengths(m.in, m.at, spanning).tree;
    m.summary.tree_method = report;
    done(h);
    poll(h);
    m.measured_ms = ms_since(t0);
    m.after_stages_ms = s.looped.after_stages_ms;
    return m;
}

}  // namespace

MeasuredDesign design(const DesignRequest& r, const Hooks& h) {
    const auto t0 = Clock::now();
    if (const std::string why = planning::refusal(r.table, r.looping); !why.empty()) throw std::invalid_argument(why);
    const std::string tree = tree_method(r.tree, r.gis.make_candidates && r.gis.roads.given());
    LoadedInput l = read(r, h);
    poll(h);
    if (h.input_read) h.input_read(l.input);
    poll(h);
    const StageHook stage = [&h](const char* entry, double ms) {
        if (h.stage) h.stage(entry, ms);
        poll(h);
    };
    if (l.roads && tree == "steiner") return design_steiner(r, l, h, stage, t0);
    // Along the roads, the loops take road paths off the tree's trenches.
    std::shared_ptr<RoadLoops> road_loops;
    const AvailableAfterTree available = l.roads ? loops_off_the_tree(l, r.gis.candidates, road_loops) : nullptr;
    planning::LoopedDesign looped = planning::design_with_looping(l.input, r.table, r.looping, stage, available);
    if (road_loops) keep_loop_lines(l.input, *road_loops, looped.design.loops);
    std::optional<steiner::SteinerReport> tree_report;
    if (l.roads) {
        start(h, "bounding the trench tree");
        tree_report = tree_step(l, looped.design.tree, r.gis.roads, r.gis.candidates.cost_fixed, false).report;
        done(h);
    }
    start(h, "measuring the design");
    MeasuredDesign m = measure_design(DesignAsked{r.input, r.table, r.looping, r.gis}, std::move(l.input),
                                      std::move(looped.design), looped.looping, std::move(l.roads),
                                      std::move(road_loops), measure_steps(h));
    m.summary.tree_method = tree_report;
    done(h);
    poll(h);
    m.measured_ms = ms_since(t0);
    m.after_stages_ms = looped.after_stages_ms;
    return m;
}

std::vector<std::string> output_names(const MeasuredDesign& m) {
    std::vector<std::string> names = {"tree.csv",        "loops.csv",   "routes.csv",  "demand_report.csv",
                                      "network.geojson", "design.svg",  "design.html", "design.gpkg", "failures.csv"};
    if (m.spanning) names.insert(names.begin() + 1, "steiner_tree.csv");
    if (m.asked.gis.make_candidates) names.push_back("candidates.csv");
    if (m.trenches) names.push_back("trenches.csv");
    names.push_back("summary.json");
    return names;
}

Summary write_outputs(const MeasuredDesign& m, OutputFolder& f, const OutputRequest& o, const Hooks& h) {
    const auto t0 = Clock::now();
    const std::vector<std::string> names = asked_names(m, o);
    const auto wanted = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    start(h, "writing " + o.out_dir);
    Summary s = m.summary;
    s.crs = o.crs;
    s.command.tiles = o.tiles;
    s.command.overwrite = o.overwrite;
    s.command.quiet = o.quiet;
    const Input& in = m.in;
    const Design& d = m.design;
    const PageOptions page = page_options(m, o.tiles);
    // One step per file, in the order of output_names; summary.json last, with the run's own time.
    const auto step = [&](const char* name, const auto& write) {
        if (!wanted(name)) return;
        start(h, std::string("writing ") + name);
        write(f.file(name));
        done(h);
    };
    step("tree.csv", [&](const auto& p) { write_tree_csv(p, m); });
    step("steiner_tree.csv", [&](const auto& p) { write_steiner_tree_csv(p, m); });
    step("loops.csv", [&](const auto& p) { write_loops_csv(p, m); });
    step("routes.csv", [&](const auto& p) { write_routes_csv(p, m); });
    step("demand_report.csv", [&](const auto& p) { write_demand_report_csv(p, m); });
    step("network.geojson", [&](const auto& p) { write_geojson(p, m); });
    step("design.svg", [&](const auto& p) { write_svg(p, m, page.cost_unit); });
    step("design.html", [&](const auto& p) { write_html(p, m, page); });
    step("design.gpkg", [&](const auto& p) { write_gpkg(p, m, o.crs); });
    step("failures.csv", [&](const auto& p) { write_failures_csv(p, m); });
    // Candidates made from the points, kept as the links.csv that gives this design again.
    step("candidates.csv", [&](const auto& p) { write_file(p, links_csv(in.built, in.candidates)); });
    step("trenches.csv", [&](const auto& p) { write_trenches_csv(p, m); });
    const double bound_ms = m.after_stages_ms;
    s.ms.netplan_ms = m.measured_ms + ms_since(t0) - library_ms(d.ms) - bound_ms;
    step("summary.json", [&](const auto& p) { write_summary_json(p, s); });
    poll(h);
    f.commit();
    done(h);
    return s;
}

std::vector<std::string> write_outputs(const MeasuredDesign& m, const OutputRequest& o, const Hooks& h) {
    asked_names(m, o);  // refused before OUT_DIR is touched
    OutputFolder f(o.out_dir, o.overwrite, NETPLAN_VERSION);
    write_outputs(m, f, o, h);
    return f.files();
}

std::string summary_json(const MeasuredDesign& m) { return summary_text(m.summary); }

std::string page_html(const MeasuredDesign& m, const std::optional<TileSource>& tiles) {
    return html_page(m, page_options(m, tiles));
}

CandidateLinks candidate_links(const DesignRequest& r, const Hooks& h) {
    DesignRequest c = r;
    c.gis.make_candidates = true;
    LoadedInput l = read(c, h);
    poll(h);
    return {std::move(l.input), std::move(l.notes)};
}

std::string candidates_csv(const DesignRequest& r, const Hooks& h) {
    const CandidateLinks c = candidate_links(r, h);
    return links_csv(c.input.built, c.input.candidates);
}

}  // namespace netplan
