// number_checks.h -- the checks of the command line's numbers, made on the text so that a message
// quotes what was typed and says the allowed range as a person reads it.
#pragma once

#include <CLI/CLI.hpp>

#include <limits>
#include <string>

namespace netplan {

// A whole number from low to high; `words` says so, e.g. "a whole number from 0 to 64".
CLI::Validator whole(int low, int high, const std::string& words);

inline constexpr double kNoUpperBound = std::numeric_limits<double>::max();

// A finite decimal number (never nan or inf) from `low` (or above it when !low_allowed) to `high`;
// `words` says so, e.g. "a number more than 0".
CLI::Validator finite(double low, bool low_allowed, double high, const std::string& words);

}  // namespace netplan
