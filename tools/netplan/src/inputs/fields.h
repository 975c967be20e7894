// fields.h -- the numbers of one CSV field, checked whole: nothing before or after the number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace netplan {

// On failure the functions return why, as a phrase that follows the field's text in a message.
struct FieldError {
    std::string why;    // the fault with the range of the type ("is outside the 32-bit range: ...")
    std::string fault;  // the fault alone ("is out of range"), for a caller that then says what its
                        // column allows
};

// A whole number in the 32-bit signed range, in digits with an optional minus sign. A text that is
// a number of another form is told apart: beyond the range however written (99999999999, 1e999),
// whole but not in digits (5.0, 1e3), or not whole (2.5, nan).
std::optional<FieldError> parse_int32(std::string_view text, int& out);

// A finite decimal number (NaN and infinities are refused: they cannot be ranked or summed).
std::optional<FieldError> parse_finite(const std::string& text, double& out);

}  // namespace netplan
