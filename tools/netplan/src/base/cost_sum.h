// cost_sum.h -- sums of costs free of float noise: 656.31 + 0.1 + 0.2 is 656.61, in any order.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <string>

namespace netplan {

// Each finite double is taken as the decimal it prints as (its shortest round-trip form, which is
// what the input file said whenever it said it in 17 significant digits or fewer) and the decimals
// are summed exactly, whatever their span (1e300 + 1e-300 included), in a big integer of
// Boost.Multiprecision. The total is then rounded once to the nearest double.
class CostSum {
public:
    void add(double v);
    void add(const CostSum& other);

    // The nearest double to the exact sum; infinite only when the sum exceeds the range of double.
    double value() const;

    // The shortest text that reads back as value(), or, when the sum exceeds the range of a double,
    // the exact sum in exponent form: always a JSON number, never "inf" or "nan".
    std::string text() const;

private:
    void add_decimal(const boost::multiprecision::cpp_int& mantissa, int exponent);
    std::string exact_text() const;

    // The sum is mantissa_ * 10^exponent_; exponent_ is the least exponent of the terms.
    boost::multiprecision::cpp_int mantissa_ = 0;
    int exponent_ = 0;
    bool empty_ = true;
};

}  // namespace netplan
