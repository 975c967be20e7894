// tri_radix.h -- stable sort of 16-byte records by a 64-bit unsigned key.
//
// A least-significant-digit radix sort, one byte per pass: each pass is a stable counting sort on
// one byte, so records with equal keys keep their order. A byte that every key shares is skipped.
#ifndef NETSTAGE1_TRI_RADIX_H
#define NETSTAGE1_TRI_RADIX_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace netstage1 {

// The byte histograms of a set of keys, counted while the records are made.
struct Histogrammes {
    std::array<std::array<std::uint32_t, 256>, 8> compte{};
    void ajoute(std::uint64_t k) {
        for (int d = 0; d < 8; ++d) ++compte[d][(k >> (8 * d)) & 0xFF];
    }
};

// Sorts v by R::cle, stable. h holds the histograms of exactly the keys of v. The buffer the passes
// need is allocated only when some byte differs between keys.
template <class R>
void tri_radix(std::vector<R>& v, const Histogrammes& h) {
    const std::size_t n = v.size();
    std::vector<R> tampon;
    for (int d = 0; d < 8; ++d) {
        const std::array<std::uint32_t, 256>& c = h.compte[d];
        if (c[(v.empty() ? 0 : v[0].cle >> (8 * d)) & 0xFF] == n) continue;  // a shared byte
        if (tampon.empty()) tampon.resize(n);
        std::array<std::size_t, 256> debut;
        std::size_t s = 0;
        for (int b = 0; b < 256; ++b) {
            debut[b] = s;
            s += c[b];
        }
        const int decalage = 8 * d;
        for (const R& r : v) tampon[debut[(r.cle >> decalage) & 0xFF]++] = r;
        v.swap(tampon);
    }
}

}  // namespace netstage1

#endif  // NETSTAGE1_TRI_RADIX_H
