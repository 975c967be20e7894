#include "planning/looping_report.h"

#include "planning/looping_methods.h"

namespace netplan::planning {

const char* protect_name(Protect p) { return p == Protect::kPoints ? "points" : "links"; }

std::optional<Protect> find_protect(std::string_view name) {
    for (Protect p : {Protect::kLinks, Protect::kPoints})
        if (name == protect_name(p)) return p;
    return std::nullopt;
}

double gap_percent(double cost, double bound) {
    if (bound > 0) return cost > bound ? 100.0 * (cost - bound) / bound : 0.0;
    return cost > 0 ? 100.0 : 0.0;
}

void print_looping_line(std::FILE* out, const LoopingReport& r) {
    std::fprintf(out, "looping    %s: ", looping_method(r.method).label(r));
    if (!r.no_bound.empty()) {
        std::fprintf(out, "loops cost %.6g; no bound on the cheapest possible: %s\n", r.cost,
                     r.no_bound.c_str());
        return;
    }
    if (!r.bound_reached())
        std::fprintf(out, "loops cost %.6g; bound not reached in %.3g s", r.cost, r.time_limit);
    else if (r.gap_percent <= 0)
        std::fprintf(out, "loops cost %.6g, the cheapest possible", r.cost);
    else
        std::fprintf(out, r.gap_percent < 0.1
                              ? "loops cost at most %.2g%% above the cheapest possible (%.6g, bound %.6g)"
                              : "loops cost at most %.1f%% above the cheapest possible (%.6g, bound %.6g)",
                     r.gap_percent, r.cost, r.lower_bound);
    std::fprintf(out, "%s, solver %.2f s\n", r.limit_hit ? ", time limit reached" : "",
                 r.solver_seconds);
}

}  // namespace netplan::planning
