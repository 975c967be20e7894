#include "inputs/rules.h"

#include <cmath>
#include <limits>

namespace netplan::rules {

std::optional<std::string> sup(int v) {
    if (v == 0 || v == 1) return std::nullopt;
    return "is not allowed (allowed: 0 or 1, 1 for a hub)";
}

std::optional<std::string> taille(int v) {
    if (v >= 0) return std::nullopt;
    return "is negative (allowed: 0 or more)";
}

std::optional<std::string> built(int v) {
    if (v == 0 || v == 1) return std::nullopt;
    return "is not allowed (allowed: 0 or 1)";
}

std::optional<std::string> cost(double v) {
    if (std::isnan(v)) return "is NaN (allowed: finite, 0 or more)";
    if (std::isinf(v)) return "is infinite (allowed: finite, 0 or more)";
    if (v < 0) return "is negative (allowed: finite, 0 or more)";
    return std::nullopt;
}

std::optional<std::string> cost_total(double sum) {
    if (std::isfinite(sum)) return std::nullopt;
    return "takes the sum of the costs beyond the largest double, about 1.8e308 (allowed: all costs "
           "together must stay finite)";
}

std::optional<std::string> CostTotal::add(double cost) {
    bound_ += cost;  // costs are 0 or more: the sum only grows
    exact_.add(cost);
    if (bound_ < std::numeric_limits<double>::max() / 2) return std::nullopt;
    return cost_total(exact_.value());
}

std::optional<std::string> name(std::string_view v) {
    if (v.find('\0') == std::string_view::npos) return std::nullopt;
    return kHoldsNul;
}

std::optional<std::string> longitude(double v) {
    if (v >= -180.0 && v <= 180.0) return std::nullopt;
    return "is outside -180..180 (allowed: degrees of longitude, WGS 84)";
}

std::optional<std::string> latitude(double v) {
    if (v >= -90.0 && v <= 90.0) return std::nullopt;
    return "is outside -90..90 (allowed: degrees of latitude, WGS 84)";
}

}  // namespace netplan::rules
