// scaled_costs.h -- costs seen by the solvers: times a power of two, so that coefficients stay
// moderate however large or spread out the real costs are.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace netplan::planning {

// The costs times 2^-exponent, the largest in [1, 2), rounded down where not exact, and those
// below kTiny set to 0. Every bound for these costs, times 2^exponent, bounds the real ones.
struct Scaled {
    static constexpr double kTiny = 1e-9;
    std::vector<double> cost;
    int exponent = 0;
    double real(double scaled) const { return std::ldexp(scaled, exponent); }
    double scaled(double real) const { return std::ldexp(real, -exponent); }
};

inline Scaled scale(const std::vector<double>& cost) {
    Scaled s;
    double top = 0;
    for (double c : cost) top = std::max(top, c);
    s.exponent = top > 0 && std::isfinite(top) ? std::ilogb(top) : 0;
    for (double c : cost) {
        double v = std::ldexp(c, -s.exponent);
        if (std::ldexp(v, s.exponent) > c) v = std::nextafter(v, 0.0);  // rounded up: step down
        s.cost.push_back(v >= Scaled::kTiny ? v : 0.0);
    }
    return s;
}

}  // namespace netplan::planning
