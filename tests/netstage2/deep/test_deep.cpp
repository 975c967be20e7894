// Large inputs through the entry point, with rows known in advance: a star of a few thousand
// leaves, where every added link is a tie broken by its place in the available arrays, and a chain
// offered the links of the complete graph over its points, where one ranking covers about two
// million candidates. (The million-point chain on a small stack is with the unit tests.)
#include <gtest/gtest.h>

#include <netstage/netstage2.h>

#include <cstddef>
#include <vector>

#include "arrays.h"
#include "appel.h"

namespace {

using netstage2::test::kIdSentinelle;
using netstage2::test::kPoidsSentinelle;
using netstage2::test::Lien;
using netstage2::test::Entree;
using netstage2::test::Sortie;

struct Ligne {
    int id1, id2;
    double poids;
    bool operator==(const Ligne& o) const {
        return id1 == o.id1 && id2 == o.id2 && netstage::test::bits(poids) == netstage::test::bits(o.poids);
    }
};

// The rows written; every row past them must keep the sentinel row the host put there.
std::vector<Ligne> lance(const Entree& r) {
    const Sortie s = netstage2::test::lance(&Bouclage, r);
    std::vector<Ligne> l;
    for (const Lien& a : netstage2::test::lignes(s)) l.push_back({a.id1, a.id2, a.poids});
    for (std::size_t j = l.size(); j < s.id1.size(); ++j)
        EXPECT_TRUE(s.id1[j] == kIdSentinelle && s.id2[j] == kIdSentinelle &&
                    netstage::test::bits(s.poids[j]) == netstage::test::bits(kPoidsSentinelle))
            << "row " << j << " was written past the rows";
    return l;
}

// Centre 0 and leaves 1 .. m on current links (0, i); available links pair the leaves (1,2),
// (3,4), ... The centre is the one-point main loop and each leaf a branch of its own, so every
// available link secures two points: all of them are added, the latest first.
TEST(BouclageLarge, StarOfFourThousandLeaves) {
    const int m = 4000;
    Entree a;
    for (int v = 0; v <= m; ++v) a.id.push_back(v);
    a.sup.assign(a.id.size(), 0);
    a.taille.assign(a.id.size(), 1);
    for (int v = 1; v <= m; ++v) a.cours.push_back({0, v, 1.0});
    for (int k = 1; k <= m / 2; ++k) a.disp.push_back({2 * k - 1, 2 * k, 1.0});
    a.param[NETSTAGE2_SCORE_POINTS] = 1;
    std::vector<Ligne> attendu;
    for (int k = m / 2; k >= 1; --k) attendu.push_back({2 * k - 1, 2 * k, 1.0});
    EXPECT_EQ(lance(a), attendu);
}

// The chain 1 .. n, and every pair (i, j), i < j, available with weight j - i, scored per unit of
// weight. Point 2 is the one-point main loop, with branches {1} and {3 .. n}. Every candidate
// scores exactly 1 (its gain is its weight) and the latest, (2, n), is added; then only point 1
// hangs off the loop, and (1, 3) secures it at the best score of 1/2.
TEST(BouclageLarge, ChainOfferedTheCompleteGraph) {
    const int n = 2000;
    Entree a;
    for (int v = 1; v <= n; ++v) a.id.push_back(v);
    a.sup.assign(a.id.size(), 0);
    a.taille.assign(a.id.size(), 1);
    for (int v = 1; v < n; ++v) a.cours.push_back({v, v + 1, 1.0});
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) a.disp.push_back({i, j, static_cast<double>(j - i)});
    a.param[NETSTAGE2_SCORE_POINTS] = 1;
    a.param[NETSTAGE2_PER_WEIGHT] = 1;
    EXPECT_EQ(lance(a), (std::vector<Ligne>{{2, n, n - 2.0}, {1, 3, 2.0}}));
}

}  // namespace
