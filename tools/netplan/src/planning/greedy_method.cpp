// The greedy looping: Bouclage's loops (protecting points: the greedy protection's), then the
// bound on how far they may be from the cheapest looping that reaches as much.
#include "planning/looping_methods.h"
#include "planning/optimal_looping.h"
#include "planning/point_looping.h"

namespace netplan::planning {
namespace {

const char* label(const LoopingReport& r) {
    return r.protect == Protect::kPoints ? "greedy, protecting points" : "greedy (Bouclage)";
}

// Bouclage runs first (the stages need it); its loops give way to the greedy protection's, whose
// bound is found within the same stage.
LoopedDesign run_points(const Input& in, const LoopingTable& table, double seconds, const StageHook& hook,
                        const AvailableAfterTree& available) {
    LoopedDesign out;
    const LoopingStage stage = {kGreedyLooping.points_entry,
                                [&](const Links& current, const Links& available, const Links&) {
                                    OptimalLooping o = greedy_point_looping(in.points, current, available,
                                                                            table, seconds);
                                    out.looping = o.report;
                                    return o.loops;
                                }};
    out.design = run_stages(in, table, hook, stage, available);
    out.looping.method = kGreedyLooping.name;
    out.looping.protect = Protect::kPoints;
    return out;
}

LoopedDesign run(const Input& in, const LoopingTable& table, double seconds, Protect protect,
                 const StageHook& hook, const AvailableAfterTree& available) {
    if (protect == Protect::kPoints) return run_points(in, table, seconds, hook, available);
    LoopedDesign out;
    out.design = run_stages(in, table, hook, {}, available);
    Links current = in.built;
    current.append(out.design.tree);
    const char* step = "bounding the loops' cost (CBC)";
    if (hook) hook(step, -1.0);
    out.looping = greedy_gap(in.points, current, out.design.available, out.design.loops, table, seconds);
    out.looping.method = kGreedyLooping.name;
    out.after_stages_ms = 1000 * out.looping.solver_seconds;
    if (hook) hook(step, out.after_stages_ms);
    return out;
}

std::string refuses(const LoopingOptions& o, Protect protect) {
    return protect == Protect::kPoints ? points_refusal(o) : "";
}

}  // namespace

const LoopingMethod kGreedyLooping = {
    "greedy",
    "Bouclage adds the best-scored link at a time and stops a sub-network at the first target "
    "reached",
    "Bouclage",
    "greedy",
    "for the bound of a greedy run",
    "the best bound so far",
    3,
    label,
    run,
    refuses,
};

}  // namespace netplan::planning
