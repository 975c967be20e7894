// generateur.h -- random small Bouclage inputs drawn from a seed.
#ifndef NETSTAGE2_DIFF_GENERATEUR_H
#define NETSTAGE2_DIFF_GENERATEUR_H

#include <cstdint>

#include "appel.h"

namespace netstage2::test {

// One input of up to 60 points. The draw mixes: current links that are Kruskal trees over random
// candidates, partial trees, necklaces of equal cycles and arbitrary graphs; one to three groups of points, some held together by available links only;
// duplicate, unknown, zero, negative and extreme identifiers; self-links and repeated links on both
// sides; available links that are current links; sup in {-1, 0, 1, 2}; tailles tied, small, random,
// negative or near 2^31; weights distinct, tied, zero, negative, NaN or infinite; random parameter
// tables; counts that are negative or smaller than their arrays.
Entree genere(std::uint64_t graine);
// The same draw with 61 to 200 points: many links added one after the other.
Entree genere_grand(std::uint64_t graine);

}  // namespace netstage2::test

#endif  // NETSTAGE2_DIFF_GENERATEUR_H
