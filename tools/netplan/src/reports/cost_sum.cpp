#include "reports/cost_sum.h"

#include "reports/write_tables.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace netplan {
namespace {

constexpr int kMaxPow10 = 38;  // 10^38 < 2^127

bool times_pow10(__int128& v, int k) {
    if (k > kMaxPow10) return v == 0;
    for (int i = 0; i < k; ++i)
        if (__builtin_mul_overflow(v, static_cast<__int128>(10), &v)) return false;
    return true;
}

std::string digits(__int128 v) {
    const bool negative = v < 0;
    std::string s;
    do {
        const int d = static_cast<int>(v % 10);
        s.insert(s.begin(), static_cast<char>('0' + (d < 0 ? -d : d)));
        v /= 10;
    } while (v != 0);
    return negative ? "-" + s : s;
}

}  // namespace

void CostSum::add(double v) {
    if (!std::isfinite(v)) throw std::invalid_argument("a cost sum takes finite costs only");
    if (fallback_) return add_approx(v);
    // The shortest round-trip form in exponent notation: [-]d[.ddd]e±XX, at most 17 digits.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const std::string s(buf, end);
    const size_t e = s.find('e');
    __int128 m = 0;
    int fraction = 0;
    bool after_point = false;
    for (size_t i = 0; i < e; ++i) {
        if (s[i] == '.') after_point = true;
        if (s[i] < '0' || s[i] > '9') continue;
        m = m * 10 + (s[i] - '0');
        fraction += after_point;
    }
    add_decimal(s[0] == '-' ? -m : m, std::atoi(s.c_str() + e + 1) - fraction);
}

void CostSum::add(const CostSum& o) {
    if (o.fallback_) {
        if (!fallback_) to_fallback();
        return add_approx(o.sum_), add_approx(o.carry_);
    }
    if (o.empty_) return;
    if (fallback_) return add_approx(o.approx());
    add_decimal(o.mantissa_, o.exponent_);
}

void CostSum::add_decimal(__int128 m, int exponent) {
    if (empty_) {
        mantissa_ = m, exponent_ = exponent, empty_ = false;
        return;
    }
    // Both terms on the smaller exponent, then added; any overflow ends the exact mode.
    __int128 a = mantissa_, b = m, total;
    const int low = std::min(exponent_, exponent);
    if (times_pow10(a, exponent_ - low) && times_pow10(b, exponent - low) &&
        !__builtin_add_overflow(a, b, &total)) {
        mantissa_ = total, exponent_ = low;
        return;
    }
    to_fallback();
    add_approx(std::strtold((digits(m) + "e" + std::to_string(exponent)).c_str(), nullptr));
}

void CostSum::add_approx(long double x) {
    const long double t = sum_ + x;
    carry_ += std::fabs(sum_) >= std::fabs(x) ? (sum_ - t) + x : (x - t) + sum_;
    sum_ = t;
}

long double CostSum::approx() const {
    if (fallback_) return sum_ + carry_;
    return empty_ ? 0.0L : std::strtold(exact_text().c_str(), nullptr);
}

void CostSum::to_fallback() {
    sum_ = approx();
    carry_ = 0;
    fallback_ = true;
}

std::string CostSum::exact_text() const { return digits(mantissa_) + "e" + std::to_string(exponent_); }

double CostSum::value() const {
    if (fallback_) return static_cast<double>(sum_ + carry_);
    if (empty_) return 0.0;
    return std::strtod(exact_text().c_str(), nullptr);  // correctly rounded; HUGE_VAL beyond range
}

std::string CostSum::text() const {
    const double v = value();
    if (std::isfinite(v)) return format_cost(v);
    if (fallback_) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17Le", sum_ + carry_);
        return buf;
    }
    return exact_text();
}

}  // namespace netplan
