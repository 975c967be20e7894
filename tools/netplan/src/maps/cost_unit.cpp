#include "maps/cost_unit.h"

#include <charconv>

namespace netplan {
namespace {

std::string shortest(double v) {
    char buf[400];  // the largest double has 309 digits
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "?";
}

}  // namespace

CostUnit cost_unit(const CandidateOptions* made) {
    if (!made) return {};
    const std::string per_km = shortest(made->cost_per_km) + " per km";
    if (made->cost_fixed != 0) return {shortest(made->cost_fixed) + " per link + " + per_km, true};
    return {made->cost_per_km == 1 ? "km" : per_km, true};
}

}  // namespace netplan
