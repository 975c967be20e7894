// hote.h -- the host's arrays in a fuzz run, and the check that ends the run on a difference.
//
// Arrays hold exactly the elements the host owes the call (max(count, 0) for an input, the
// documented room for an output), so that AddressSanitizer reports a read past a count or a write
// past the room. Output arrays start full of sentinels that no entry point writes; they are
// compared in full, so a row written by one side only, a stray write inside the room, -0.0 against
// 0.0 or two NaN payloads all end the run.
#ifndef NETSTAGE_FUZZ_HOTE_H
#define NETSTAGE_FUZZ_HOTE_H

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "arrays.h"

namespace netstage::fuzz {

inline std::size_t taille(int count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }

// Output arrays of `n` rows, each entry its own sentinel; `decalage` keeps the sentinels of two
// identifier arrays apart.
inline std::vector<int> sortie_ids(std::size_t n, std::size_t decalage) {
    std::vector<int> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = netstage::test::sentinelle_id(i + decalage);
    return v;
}
inline std::vector<double> sortie_poids(std::size_t n) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = netstage::test::sentinelle_poids(i);
    return v;
}

// Ends the run (libFuzzer saves the input) when a and b differ in any bit.
template <class T>
void memes(const char* quoi, const std::vector<T>& a, const std::vector<T>& b) {
    std::ostringstream out;
    if (netstage::test::compare(out, quoi, a, b)) return;
    std::fprintf(stderr, "netstage fuzz: %s\n", out.str().c_str());
    std::abort();
}

}  // namespace netstage::fuzz

#endif  // NETSTAGE_FUZZ_HOTE_H
