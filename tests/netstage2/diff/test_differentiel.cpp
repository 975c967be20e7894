// Bouclage against the literal model on seeded random inputs: the three output arrays must be equal
// element by element (weights bit for bit), the sentinel rows after the last row written included.
//
// A failure names the seed and dumps the input; NETSTAGE2_SEED=<seed> reruns that one input alone
// (test DifferentialSeed.OneSeed).
#include <netstage/netstage2.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "generateur.h"
#include "reference.h"
#include "appel.h"

namespace {

using netstage2::test::Entree;
using netstage2::test::Sortie;

constexpr int kTranches = 20;
constexpr int kParTranche = 1000;  // 2x10^4 seeds in all
constexpr std::uint64_t kPremiereGraine = 20261222;
// Inputs of 61 to 200 points.
constexpr int kGrands = 100;
constexpr std::uint64_t kPremiereGraineGrande = 7000000;

std::uint64_t graine(int tranche, int k) {
    return kPremiereGraine + static_cast<std::uint64_t>(tranche) * kParTranche + static_cast<std::uint64_t>(k);
}

// Empty when the library writes the rows of the literal model; otherwise the seed, the input and both
// sets of rows.
std::string compare(std::uint64_t g, bool grand = false) {
    const Entree r = grand ? netstage2::test::genere_grand(g) : netstage2::test::genere(g);
    const Sortie bib = netstage2::test::lance(&::Bouclage, r);
    const Sortie ref = netstage2::test::lance(&ref2::Bouclage, r);
    if (netstage2::test::memes_lignes(bib, ref)) return {};
    return "seed " + std::to_string(g) + "\n" + netstage2::test::decrit(r) + "expected (literal) " +
           netstage2::test::decrit(ref) + "\ngot (library)      " + netstage2::test::decrit(bib);
}

class Differential : public ::testing::TestWithParam<int> {};

TEST_P(Differential, SameRowsAsTheLiteralModel) {
    int echecs = 0;
    for (int k = 0; k < kParTranche && echecs < 3; ++k) {
        const std::string m = compare(graine(GetParam(), k));
        if (!m.empty()) {
            ADD_FAILURE() << m;
            ++echecs;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Differential, ::testing::Range(0, kTranches));

TEST(DifferentialLarger, SameRowsAsTheLiteralModel) {
    int echecs = 0;
    for (int k = 0; k < kGrands && echecs < 3; ++k) {
        const std::string m = compare(kPremiereGraineGrande + static_cast<std::uint64_t>(k), true);
        if (!m.empty()) {
            ADD_FAILURE() << "(larger) " << m;
            ++echecs;
        }
    }
}

TEST(DifferentialSeed, OneSeed) {
    const char* s = std::getenv("NETSTAGE2_SEED");
    if (s == nullptr) GTEST_SKIP() << "set NETSTAGE2_SEED to rerun one seed (NETSTAGE2_LARGER=1 for a larger input)";
    const std::uint64_t g = std::strtoull(s, nullptr, 10);
    const char* grand = std::getenv("NETSTAGE2_LARGER");
    const std::string m = compare(g, grand != nullptr && grand[0] == '1');
    EXPECT_TRUE(m.empty()) << m;
}

}  // namespace
