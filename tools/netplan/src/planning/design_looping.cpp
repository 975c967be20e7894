#include "planning/design_looping.h"

#include "planning/covering_model.h"
#include "planning/optimal_looping.h"

#include <stdexcept>

namespace netplan::planning {

LoopedDesign design_with_looping(const Input& in, const LoopingTable& table, const LoopingChoice& c,
                                 const StageHook& hook) {
    LoopedDesign out;
    if (c.optimal) {
        const double limit = c.time_limit.value_or(kOptimalSeconds);
        try {
            out.design = run_stages(in, table, hook, [&](const Links& current, const Links& available,
                                                                   const Links& greedy) {
                OptimalLooping o = optimal_looping(in.points, current, available, table, limit, &greedy);
                out.looping = o.report;
                return o.loops;
            });
        } catch (const CoveringTooLarge& e) {
            throw std::runtime_error(std::string(e.what()) + "; --looping greedy needs no such program");
        }
        return out;
    }
    out.design = run_stages(in, table, hook);
    Links current = in.built;
    current.append(out.design.tree);
    const char* step = "bounding the loops' cost (CBC)";
    if (hook) hook(step, -1.0);
    out.looping = greedy_gap(in.points, current, out.design.available, out.design.loops, table,
                             c.time_limit.value_or(kGreedyBoundSeconds));
    if (hook) hook(step, 1000 * out.looping.solver_seconds);
    return out;
}

std::string refusal(const LoopingTable& table, const LoopingChoice& c) {
    if (c.optimal && table[9] == 1)
        return "--looping optimal measures loops on the designed network itself; "
               "--hubs-on-one-loop (looping entry 9 = 1) is for the greedy looping only";
    if (c.time_limit && !(*c.time_limit > 0))
        return "--time-limit must be a positive number of seconds";
    return "";
}

}  // namespace netplan::planning
