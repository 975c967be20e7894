// end_pair.h -- the key of a link's two ends, the same whichever end comes first.
#pragma once

#include <cstdint>
#include <utility>

namespace netplan {

// Equal for (a, b) and (b, a); distinct pairs of ints give distinct keys.
inline std::uint64_t end_pair_key(int a, int b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
}

}  // namespace netplan
