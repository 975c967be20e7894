// The optimal looping: Bouclage, then the covering program solved with CBC from its loops (never
// dearer than them).
#include "planning/covering_model.h"
#include "planning/looping_methods.h"
#include "planning/optimal_looping.h"
#include "planning/point_looping.h"

#include <stdexcept>

namespace netplan::planning {
namespace {

const char* label(const LoopingReport& r) {
    if (r.protect == Protect::kPoints)
        return r.answer == "solver" ? "optimal (CBC), protecting points"
                                    : "optimal (CBC), protecting points, its greedy protection kept";
    return r.answer == "greedy"         ? "optimal (CBC), Bouclage's loops kept"
           : r.answer == "greedy_cover" ? "optimal (CBC), its greedy cover kept"
                                        : "optimal (CBC)";
}

LoopedDesign run(const Input& in, const LoopingTable& table, double seconds, Protect protect,
                 const StageHook& hook, const AvailableAfterTree& available) {
    LoopedDesign out;
    const LoopingStage cbc = {kOptimalLooping.entry, [&](const Links& current, const Links& available,
                                                         const Links& greedy) {
                                  OptimalLooping o =
                                      protect == Protect::kPoints
                                          ? optimal_point_looping(in.points, current, available, table, seconds)
                                          : optimal_looping(in.points, current, available, table, seconds,
                                                            &greedy);
                                  out.looping = o.report;
                                  return o.loops;
                              }};
    try {
        out.design = run_stages(in, table, hook, cbc, available);
    } catch (const CoveringTooLarge& e) {
        if (protect == Protect::kPoints) throw;  // the greedy protection needs it too
        throw std::runtime_error(std::string(e.what()) + "; --looping " + kGreedyLooping.name +
                                 " needs no such program");
    }
    out.looping.method = kOptimalLooping.name;
    out.looping.protect = protect;
    return out;
}

// It measures loops on the designed network itself: the hubs' common starting loop is Bouclage's.
std::string refuses(const LoopingOptions& o, Protect protect) {
    if (protect == Protect::kPoints) return points_refusal(o);
    if (!o.hubs_on_one_loop) return "";
    return "--looping optimal measures loops on the designed network itself; --hubs-on-one-loop "
           "(looping entry " + std::to_string(NETSTAGE2_SUP_ON_ONE_LOOP) + " = 1) is for the greedy "
           "looping only";
}

}  // namespace

const LoopingMethod kOptimalLooping = {
    "optimal",
    "the cheapest links that reach every switched-on target at once in each sub-network (with none, "
    "put on a loop every point that can be), solved with CBC; a target beyond reach asks for all "
    "that can be reached",
    "CBC",
    "CBC",
    "for the optimal looping",
    "the best loops so far and their gap, never dearer than Bouclage's",
    60,
    label,
    run,
    refuses,
};

}  // namespace netplan::planning
