// cost_sum.h -- sums of costs free of float noise: 656.31 + 0.1 + 0.2 is 656.61, in any order.
#pragma once

#include <string>

namespace netplan {

// Each finite double is taken as the decimal it prints as (its shortest round-trip form, which is
// what the input file said whenever it said it in 17 significant digits or fewer) and the decimals
// are summed exactly. The total is then rounded once to the nearest double. Should the decimals
// span more than a 128-bit integer holds, the sum goes on compensated in long double.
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
    void add_decimal(__int128 mantissa, int exponent);
    void add_approx(long double x);
    long double approx() const;
    void to_fallback();
    std::string exact_text() const;

    // Exact mode: the sum is mantissa_ * 10^exponent_. Fallback: sum_ + carry_ (Neumaier).
    __int128 mantissa_ = 0;
    int exponent_ = 0;
    bool empty_ = true, fallback_ = false;
    long double sum_ = 0, carry_ = 0;
};

}  // namespace netplan
