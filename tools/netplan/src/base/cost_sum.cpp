#include "base/cost_sum.h"

#include "base/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace netplan {
namespace {

using boost::multiprecision::cpp_int;

cpp_int times_pow10(const cpp_int& v, int k) { return k == 0 ? v : v * boost::multiprecision::pow(cpp_int(10), k); }

// The decimal digits of v, 18 at a time (cpp_int's own str() trips a false -Wrestrict of GCC 12).
std::string digits(cpp_int v) {
    const bool negative = v < 0;
    if (negative) v = -v;
    const cpp_int chunk("1000000000000000000");
    std::string s;
    do {
        cpp_int high, low;
        boost::multiprecision::divide_qr(v, chunk, high, low);
        v = high;
        std::string part = std::to_string(low.convert_to<unsigned long long>());
        if (v != 0) part.insert(0, 18 - part.size(), '0');
        s.insert(0, part);
    } while (v != 0);
    return negative ? "-" + s : s;
}

}  // namespace

void CostSum::add(double v) {
    if (!std::isfinite(v)) throw std::invalid_argument("a cost sum takes finite costs only");
    // The shortest round-trip form in exponent notation: [-]d[.ddd]e±XX, at most 17 digits.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const std::string s(buf, end);
    const size_t e = s.find('e');
    long long m = 0;
    int fraction = 0;
    bool after_point = false;
    for (size_t i = 0; i < e; ++i) {
        if (s[i] == '.') after_point = true;
        if (s[i] < '0' || s[i] > '9') continue;
        m = m * 10 + (s[i] - '0');
        fraction += after_point;
    }
    add_decimal(cpp_int(s[0] == '-' ? -m : m), std::atoi(s.c_str() + e + 1) - fraction);
}

void CostSum::add(const CostSum& o) {
    if (!o.empty_) add_decimal(o.mantissa_, o.exponent_);
}

void CostSum::add_decimal(const cpp_int& m, int exponent) {
    if (empty_) {
        mantissa_ = m, exponent_ = exponent, empty_ = false;
    } else if (exponent >= exponent_) {
        mantissa_ += times_pow10(m, exponent - exponent_);
    } else {
        mantissa_ = times_pow10(mantissa_, exponent_ - exponent) + m;
        exponent_ = exponent;
    }
}

std::string CostSum::exact_text() const { return digits(mantissa_) + "e" + std::to_string(exponent_); }

double CostSum::value() const {
    if (empty_) return 0.0;
    return std::strtod(exact_text().c_str(), nullptr);  // correctly rounded; HUGE_VAL beyond range
}

std::string CostSum::text() const {
    const double v = value();
    return std::isfinite(v) ? format_cost(v) : exact_text();
}

}  // namespace netplan
