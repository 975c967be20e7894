// cle_cout.h -- costs as unsigned integers whose order is the numeric order of the costs.
//
// The sort of the candidate links compares these keys instead of doubles: for every two costs a
// and b that are not NaN, a < b exactly when cle(a) < cle(b), and cle(a) == cle(b) exactly when
// a == b (so -0.0 and 0.0 share one key and stay tied in input order). cout() gives the cost
// back, bit for bit, given whether it was -0.0.
#ifndef NETSTAGE1_CLE_COUT_H
#define NETSTAGE1_CLE_COUT_H

#include <bit>
#include <cstdint>

namespace netstage1 {

constexpr std::uint64_t kBitSigne = std::uint64_t{1} << 63;

// Negative costs: every bit flipped (a larger magnitude gives a smaller key); zero and positive
// costs: the sign bit set, above every negative one.
inline std::uint64_t cle(double c) {
    const std::uint64_t b = c == 0.0 ? 0 : std::bit_cast<std::uint64_t>(c);
    return (b & kBitSigne) ? ~b : b | kBitSigne;
}

inline double cout(std::uint64_t k, bool zero_negatif) {
    if (zero_negatif) return -0.0;
    return std::bit_cast<double>((k & kBitSigne) ? k & ~kBitSigne : ~k);
}

}  // namespace netstage1

#endif  // NETSTAGE1_CLE_COUT_H
