// octets.h -- turns the fuzzer's bytes into the small, awkward values a host can pass.
//
// Every value is taken from the next byte (0 once the input is used up), so that any input decodes
// and short inputs give short arrays. The decoded values favour the cases that decide rows: counts
// of 0, 1, 2 and negative counts, identifiers from a small pool (repeats, unknown ends and
// self-links are common) and its extremes, small integer costs (ties) beside signed zeros, NaN,
// infinities, huge and subnormal values and raw bit patterns.
#ifndef NETSTAGE_FUZZ_OCTETS_H
#define NETSTAGE_FUZZ_OCTETS_H

#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace netstage::fuzz {

class Octets {
public:
    Octets(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t octet() { return pos_ < size_ ? data_[pos_++] : 0; }

    std::uint32_t brut32() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v = v << 8 | octet();
        return v;
    }
    std::uint64_t brut64() { return static_cast<std::uint64_t>(brut32()) << 32 | brut32(); }

    // A count the host passes: 0 .. max, or now and then -1 .. -4 (an empty array too).
    int compte(int max) {
        const std::uint8_t b = octet();
        if (b >= 0xFC) return -1 - (b & 3);
        return b % (max + 1);
    }

    // An identifier from the pool -1 .. pool-2, or an extreme, or any 32-bit value.
    int identifiant(int pool) {
        const std::uint8_t b = octet();
        if (b == 0xFF) return INT_MAX;
        if (b == 0xFE) return INT_MIN;
        if (b == 0xFD) return static_cast<int>(brut32());
        return b % pool - 1;
    }

    // A link end: mostly one of the identifiers given (by position), sometimes a pool identifier,
    // which may be unknown.
    int extremite(const std::vector<int>& ids, int pool) {
        const std::uint8_t b = octet();
        if (!ids.empty() && b < 0xC0) return ids[b % ids.size()];
        return identifiant(pool);
    }

    double cout() {
        const std::uint8_t b = octet();
        if (b < 0x80) return static_cast<double>(b % 4);  // ties everywhere
        if (b >= 0xF0) return std::bit_cast<double>(brut64());
        constexpr double inf = std::numeric_limits<double>::infinity();
        static const double speciaux[16] = {
            0.0,  -0.0, 0.5, 2.5,  -1.0, -3.0, std::numeric_limits<double>::quiet_NaN(),
            -std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e308, -1e308,
            std::numeric_limits<double>::denorm_min(), 1e-300, 7.0, 1.0 / 3.0};
        return speciaux[b & 15];
    }

    // A per-point integer (sup, taille): mostly small, sometimes an extreme.
    int petit_ou_extreme(int nb_petits) {
        const std::uint8_t b = octet();
        if (b < 0xE0) return b % nb_petits;
        static const int extremes[8] = {-1, -3, INT_MAX, INT_MAX - 1, INT_MIN, 1000000000,
                                        2000000000, 0};
        if ((b & 7) == 7) return static_cast<int>(brut32());
        return extremes[b & 7];
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace netstage::fuzz

#endif  // NETSTAGE_FUZZ_OCTETS_H
