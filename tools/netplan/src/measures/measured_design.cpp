#include "measures/measured_design.h"

#include "measures/analysis.h"
#include "measures/layout.h"

namespace netplan {

MeasuredDesign measure_design(DesignAsked asked, Input in, Design d, const planning::LoopingReport& looping,
                              std::shared_ptr<const RoadCandidates> roads,
                              std::shared_ptr<const RoadLoops> road_loops, const MeasureSteps& steps,
                              std::shared_ptr<const RoadLoops> tree_paths, int junctions) {
    MeasuredDesign m;
    m.asked = std::move(asked);
    m.in = std::move(in);
    m.design = std::move(d);
    m.junctions = junctions;
    const Input& i = m.in;
    const Design& g = m.design;
    const auto step = [&steps](const char* what, const auto& measure) {
        if (steps.start) steps.start(what);
        measure();
        if (steps.done) steps.done("");
    };
    step("point index", [&] { m.at = index_of(i.points); });
    step("points on a loop", [&] { m.on_loop = on_a_loop(i.points, g.network); });
    step("demand paths", [&] { m.paths = demand_paths(g.routes, i.demands, g.paths); });
    if (roads) {  // along the roads a trench is what a cut cuts
        m.roads = std::move(roads);
        m.road_loops = std::move(road_loops);
        m.tree_paths = std::move(tree_paths);
        step("trenches", [&] {
            m.trenches = dug_trenches(*m.roads, m.in, m.design, m.road_loops.get(), m.tree_paths.get());
        });
    }
    step("failures", [&] {
        m.failures = network_failures(i, g, g.paths, m.trenches ? &*m.trenches : nullptr,
                                      m.roads ? &m.roads->graph : nullptr, m.sites());
    });
    // Each writer reads the measures, not the paths.
    m.design.paths = PathRows{};
    step("link lengths", [&] { m.lengths_m = row_lengths(i, m.at, g); });
    step("routed links", [&] { m.routed = routed_links(g.routes, m.at); });
    step("network parts", [&] { m.parts = point_parts(i.points, m.at, g.network); });
    step("network layout", [&] { m.plane = network_layout(i.points, m.at, g.network); });
    step("summary", [&] { m.summary = summarize(m); });
    m.summary.looping = looping;
    CommandOptions& c = m.summary.command;
    c.looping = m.asked.looping.method;
    c.protect = m.asked.looping.protect;
    c.time_limit = m.asked.looping.time_limit;
    c.snap_m = m.asked.gis.snap_m;
    if (m.asked.gis.make_candidates) c.candidates = m.asked.gis.candidates;
    if (m.asked.gis.make_candidates && m.asked.gis.roads.given()) c.roads = m.asked.gis.roads;
    return m;
}

}  // namespace netplan
