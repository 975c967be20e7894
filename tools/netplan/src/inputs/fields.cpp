#include "inputs/fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace netplan {

namespace {

constexpr long long kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();

// A fault whose words need no range.
FieldError plain(const char* why) { return {why, why}; }

FieldError out_of_range() {
    return {"is outside the 32-bit range: a whole number from -2147483648 to 2147483647", "is out of range"};
}

// Why a non-empty text that is no whole number in digits is refused, by what it reads as: a
// number beyond the range however written (1e999, 3e9), a whole number not in digits (5.0, 1e3,
// +3), or anything else (2.5, 1e-999, nan, x).
FieldError misread(std::string_view text) {
    const bool plus = text[0] == '+' && text.size() > 1 && text[1] != '-';
    const char* end = text.data() + text.size();
    double v = 0.0;
    auto [p, ec] = std::from_chars(text.data() + plus, end, v);
    if (p == end && ec == std::errc::result_out_of_range)  // beyond the doubles, or too near 0
        return std::isinf(std::strtod(std::string(text).c_str(), nullptr)) ? out_of_range() : plain("is not a whole number");
    if (p != end || ec != std::errc() || !std::isfinite(v)) return plain("is not a whole number");
    if (v < kMin || v > kMax) return out_of_range();
    if (v != std::trunc(v)) return plain("is not a whole number");
    return {"is not written in digits (a whole number has no point or exponent)", "is not written in digits"};
}

}  // namespace

std::optional<FieldError> parse_int32(std::string_view text, int& out) {
    if (text.empty()) return FieldError{"is empty, expected a whole number", "is empty"};
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (p == end && ec == std::errc::result_out_of_range) return out_of_range();
    if (p == end && ec == std::errc()) {
        if (v < kMin || v > kMax) return out_of_range();
        out = static_cast<int>(v);
        return std::nullopt;
    }
    return misread(text);
}

std::optional<FieldError> parse_finite(const std::string& text, double& out) {
    if (text.empty()) return plain("is empty, expected a number");
    double v = 0.0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec == std::errc::result_out_of_range) return plain("is out of the range of a double");
    if (ec != std::errc() || p != end) return plain("is not a number");
    if (std::isnan(v)) return plain("is NaN, expected a finite number");
    if (std::isinf(v)) return plain("is infinite, expected a finite number");
    out = v;
    return std::nullopt;
}

}  // namespace netplan
