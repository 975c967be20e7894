// rules.h -- what a point, a link and a demand may hold, whatever file format they come from. Each
// check returns why a value is refused, as a phrase that follows the field's text in a message and
// says what is allowed, or nothing when the value is allowed.
#pragma once

#include "reports/cost_sum.h"

#include <optional>
#include <string>
#include <string_view>

namespace netplan::rules {

std::optional<std::string> sup(int v);          // 0, or 1 for a hub
std::optional<std::string> taille(int v);       // 0 or more
std::optional<std::string> built(int v);        // 0 (a candidate) or 1 (existing)
std::optional<std::string> cost(double v);      // finite, 0 or more
std::optional<std::string> cost_total(double sum);  // of every cost so far: finite, so that any
                                                    // sum of some of them, and any path, is too
std::optional<std::string> name(std::string_view v);  // text without a NUL character
std::optional<std::string> longitude(double v); // -180 .. 180 degrees
std::optional<std::string> latitude(double v);  // -90 .. 90 degrees

// What each number column allows, for a text that is no such number ("taille '1e999' is out of
// range (allowed: ...)").
inline constexpr const char* kIdAllowed = "a whole number from -2147483648 to 2147483647";
inline constexpr const char* kSupAllowed = "0 or 1, 1 for a hub";
inline constexpr const char* kTailleAllowed = "a whole number from 0 to 2147483647";
inline constexpr const char* kBuiltAllowed = "0 or 1";
inline constexpr const char* kCostAllowed = "a finite number, 0 or more";
inline constexpr const char* kLonAllowed = "degrees of longitude, -180 to 180";
inline constexpr const char* kLatAllowed = "degrees of latitude, -90 to 90";

// Every cost of the links, summed exactly (as the summary sums them) as each is read: refused once
// the exact sum rounds beyond the largest double, so that any sum of some of them, and any path, is
// finite. The running double total is a cheap bound: it is within a factor 1 + 2^-22 of the exact
// sum, so below half the largest double the exact sum is surely finite and need not be rounded.
class CostTotal {
public:
    std::optional<std::string> add(double cost);  // cost: allowed by cost()

private:
    CostSum exact_;
    double bound_ = 0.0;
};

// The phrase for a text that holds a NUL character.
inline constexpr const char* kHoldsNul = "holds a NUL character (allowed: text without NUL)";

// The phrase for an input without any point.
inline constexpr const char* kNoPoint = "holds no point (allowed: at least one point)";

}  // namespace netplan::rules
