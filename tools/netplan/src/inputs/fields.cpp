#include "inputs/fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace netplan {

std::optional<FieldError> parse_int32(const std::string& text, int& out) {
    if (text.empty()) return FieldError{"is empty, expected a whole number"};
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && p == end &&
         (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())))
        return FieldError{"is outside the 32-bit range: a whole number from -2147483648 to 2147483647"};
    if (ec != std::errc() || p != end) return FieldError{"is not a whole number"};
    out = static_cast<int>(v);
    return std::nullopt;
}

std::optional<FieldError> parse_finite(const std::string& text, double& out) {
    if (text.empty()) return FieldError{"is empty, expected a number"};
    double v = 0.0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec == std::errc::result_out_of_range) return FieldError{"is out of the range of a double"};
    if (ec != std::errc() || p != end) return FieldError{"is not a number"};
    if (std::isnan(v)) return FieldError{"is NaN, expected a finite number"};
    if (std::isinf(v)) return FieldError{"is infinite, expected a finite number"};
    out = v;
    return std::nullopt;
}

}  // namespace netplan
