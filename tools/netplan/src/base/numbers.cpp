#include "base/numbers.h"

#include "base/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace netplan {

std::string format_cost(double v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

namespace {

// Inserts a comma every three digits of the integer part of a plain decimal numeral.
std::string group_digits(const std::string& plain) {
    const size_t sign = !plain.empty() && plain[0] == '-' ? 1 : 0;
    const size_t dot = plain.find('.');
    const size_t end = dot == std::string::npos ? plain.size() : dot;
    std::string out = plain.substr(0, sign);
    for (size_t i = sign; i < end; ++i) {
        out += plain[i];
        const size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + plain.substr(end);
}

}  // namespace

std::string grouped(double v, int decimals) {
    if (std::isnan(v)) return "not a number";
    if (std::isinf(v)) return v > 0 ? "too large" : "too small";
    char buf[400];  // the largest double has 309 digits
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // "-0.00" reads as a negative amount: drop the sign of a value that rounds to zero.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return group_digits(s);
}

std::string grouped(int64_t v) { return group_digits(std::to_string(v)); }

std::string cost_text(double v) {
    const double a = std::fabs(v);
    return grouped(v, a < 100 ? 2 : a < 10000 ? 1 : 0);
}

std::string length_text(double km) {
    if (std::isfinite(km) && std::fabs(km) < 1 && km != 0) return grouped(km * 1000, 0) + " m";
    const bool whole = std::isfinite(km) && km == std::floor(km);
    return grouped(km, whole || std::fabs(km) >= 100 ? 0 : 1) + " km";
}

std::string percent_text(double share) { return grouped(100 * share, 1) + " %"; }

std::string cut_name(std::string_view name, size_t max_chars) {
    if (max_chars == 0) return "";
    size_t i = 0, chars = 0, cut = std::string_view::npos;
    char32_t cp = 0;
    while (i < name.size()) {
        if (chars == max_chars - 1) cut = i;
        if (chars == max_chars) return std::string(name.substr(0, cut)) + "\xE2\x80\xA6";  // U+2026
        const size_t n = utf8_sequence(name, i, cp);
        i += n == 0 ? 1 : n;
        ++chars;
    }
    return std::string(name);
}

}  // namespace netplan
