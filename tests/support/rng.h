// rng.h -- a small seeded generator whose sequence is the same on every platform and compiler.
//
// The differential tests and the cross-platform row batches must draw identical inputs on Linux and
// under wine, so they use this generator instead of <random>'s distributions, whose results are
// implementation-defined.
#ifndef NETSTAGE_TEST_RNG_H
#define NETSTAGE_TEST_RNG_H

#include <cstdint>

namespace netstage::test {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // splitmix64
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi] (inclusive), for hi - lo below 2^32.
    int range(int lo, int hi) {
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
        return static_cast<int>(lo + static_cast<std::int64_t>(next() % span));
    }
    // True with probability num/den.
    bool chance(int num, int den) { return static_cast<int>(next() % static_cast<std::uint64_t>(den)) < num; }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t state_;
};

}  // namespace netstage::test

#endif  // NETSTAGE_TEST_RNG_H
