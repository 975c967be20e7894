// fields.h -- the numbers of one CSV field, checked whole: nothing before or after the number.
#pragma once

#include <optional>
#include <string>

namespace netplan {

// On failure the functions return why, as a phrase that follows the field's text in a message.
struct FieldError {
    std::string why;
};

// A whole number in the 32-bit signed range.
std::optional<FieldError> parse_int32(const std::string& text, int& out);

// A finite decimal number (NaN and infinities are refused: they cannot be ranked or summed).
std::optional<FieldError> parse_finite(const std::string& text, double& out);

}  // namespace netplan
