#include "failures/volume_units.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace netplan::failures {
namespace {

// v = digits * 10^exponent, digits from v's shortest round-trip form (at most 17 of them).
struct Decimal {
    long long digits = 0;
    int exponent = 0;
};

Decimal decimal_of(double v) {
    char buf[40];
    const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    Decimal d;
    int count = 0;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9') continue;
        d.digits = d.digits * 10 + (*p - '0');
        ++count;
    }
    int e = 0;
    if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, e);
    d.exponent = e - (count - 1);
    return d;
}

Units power_of_ten(int k) {
    Units p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

constexpr int most_decimals = 18;
constexpr double most_units = 1e36;

}  // namespace

VolumeScale VolumeScale::of(std::span<const double> volumes) {
    int need = 0;
    long double total = 0;
    for (double v : volumes) {
        total += v;
        if (v == 0) continue;
        const Decimal d = decimal_of(v);
        if (-d.exponent > need) need = -d.exponent;
    }
    if (total > most_units) throw std::invalid_argument("demand volumes add up beyond 1e36");
    VolumeScale s;
    s.decimals_ = need < most_decimals ? need : most_decimals;
    while (s.decimals_ > 0 && total * static_cast<long double>(power_of_ten(s.decimals_)) > most_units)
        --s.decimals_;
    return s;
}

Units VolumeScale::units(double v) const {
    if (v == 0) return 0;
    const Decimal d = decimal_of(v);
    const int shift = d.exponent + decimals_;
    if (shift >= 0) return static_cast<Units>(d.digits) * power_of_ten(shift);
    if (shift < -18) return 0;  // below half a unit: digits < 10^17 < 10^-shift / 2
    const long long p = static_cast<long long>(power_of_ten(-shift));
    long long q = d.digits / p;
    const long long r = d.digits % p;
    if (2 * r > p || (2 * r == p && q % 2 == 1)) ++q;
    return q;
}

double VolumeScale::value(Units u) const {
    const bool negative = u < 0;
    if (negative) u = -u;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u != 0);
    std::string text = (negative ? "-" : "") + digits + "e-" + std::to_string(decimals_);
    return std::strtod(text.c_str(), nullptr);  // correctly rounded
}

}  // namespace netplan::failures
