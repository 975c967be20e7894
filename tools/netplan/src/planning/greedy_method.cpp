// The greedy looping: Bouclage's loops, then the bound on how far they may be from the cheapest
// looping that reaches as much.
#include "planning/looping_methods.h"
#include "planning/optimal_looping.h"

namespace netplan::planning {
namespace {

const char* label(const LoopingReport&) { return "greedy (Bouclage)"; }

LoopedDesign run(const Input& in, const LoopingTable& table, double seconds, const StageHook& hook) {
    LoopedDesign out;
    out.design = run_stages(in, table, hook);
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

std::string refuses(const LoopingOptions&) { return ""; }

}  // namespace

const LoopingMethod kGreedyLooping = {
    "greedy",
    "Bouclage adds the best-scored link at a time and stops a sub-network at the first target "
    "reached",
    "Bouclage",
    "for the bound of a greedy run",
    "the best bound so far",
    3,
    label,
    run,
    refuses,
};

}  // namespace netplan::planning
