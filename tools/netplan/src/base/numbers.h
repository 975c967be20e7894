// numbers.h -- numbers and names as the map and the page print them: thousands separators, a unit,
// a fixed number of decimals, never an exponent, and names short enough to label a point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace netplan {

// 1234567.891 with 2 decimals -> "1,234,567.89"; -0.004 -> "0.00". A value that is not finite (a
// sum that overflowed) prints as "too large" or "not a number" rather than inf or nan.
std::string grouped(double v, int decimals);
std::string grouped(int64_t v);

// A cost with a precision that suits its size: 2 decimals below 100, 1 below 10,000, none above.
std::string cost_text(double v);

// The shortest text that reads back as the same double (the tables' costs).
std::string format_cost(double v);

// A length: "850 m" below a kilometre, then "12.5 km", "20 km" and "1,240 km".
std::string length_text(double km);

// A share in [0, 1] as a percentage with one decimal: "80.1 %".
std::string percent_text(double share);

// At most `max_chars` code points: a longer name keeps its first max_chars - 1 and ends with "…".
// Ill-formed bytes count as one code point each and are kept for xml_text to replace.
std::string cut_name(std::string_view name, size_t max_chars = 40);

}  // namespace netplan
