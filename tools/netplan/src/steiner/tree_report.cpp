#include "steiner/tree_report.h"

#include <algorithm>

namespace netplan::steiner {

SteinerReport steiner_report(const SteinerResult& r, const std::string& method) {
    SteinerReport rep;
    rep.method = method;
    rep.cost = r.cost;
    rep.lower_bound = r.lower_bound;
    // A cost within rounding of its bound is the cheapest possible.
    const bool at_bound = r.cost - r.lower_bound <= 1e-9 * r.cost;
    rep.gap_percent = r.lower_bound > 0 ? (!at_bound ? 100.0 * (r.cost - r.lower_bound) / r.lower_bound : 0.0)
                      : r.cost > 0      ? 100.0
                                        : 0.0;
    rep.seconds = r.seconds;
    rep.bound_complete = r.bound_complete;
    return rep;
}

std::string tree_line_text(const SteinerReport& r) {
    char b[320];
    int n = std::snprintf(b, sizeof b, "%s: ", r.method.c_str());
    std::string t(b, static_cast<size_t>(std::max(n, 0)));
    if (r.gap_percent <= 0)
        n = std::snprintf(b, sizeof b, "trenches cost %.6g, the cheapest possible", r.cost);
    else
        n = std::snprintf(b, sizeof b,
                          r.gap_percent < 0.1
                              ? "trenches cost at most %.2g%% above the cheapest possible (%.6g, bound %.6g)"
                              : "trenches cost at most %.1f%% above the cheapest possible (%.6g, bound %.6g)",
                          r.gap_percent, r.cost, r.lower_bound);
    t.append(b, static_cast<size_t>(std::max(n, 0)));
    n = std::snprintf(b, sizeof b, "%s, %.2f s", r.bound_complete ? "" : ", bound stopped by its time limit", r.seconds);
    return t.append(b, static_cast<size_t>(std::max(n, 0)));
}

void print_tree_line(std::FILE* out, const SteinerReport& r) {
    std::fprintf(out, "tree       %s\n", tree_line_text(r).c_str());
}

}  // namespace netplan::steiner
