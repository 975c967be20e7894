// Large inputs through the entry point, with rows known in advance: a star of a few thousand
// leaves, where every added link is a tie broken by its place in the available arrays, and a chain
// offered the links of the complete graph over its points, where one ranking covers about two
// million candidates. (The million-point chain on a small stack is with the unit tests.)
#include <gtest/gtest.h>

#include <netstage/netstage2.h>

#include <cstddef>
#include <vector>

#include "arrays.h"

namespace {

struct Ligne {
    int id1, id2;
    double poids;
    bool operator==(const Ligne& o) const {
        return id1 == o.id1 && id2 == o.id2 && netstage::test::bits(poids) == netstage::test::bits(o.poids);
    }
};

struct Appel {
    std::vector<int> ids, sup, taille, c1, c2, d1, d2;
    std::vector<double> cp, dp;
    std::vector<int> param = std::vector<int>(13, 0);

    // Output arrays with the documented room of one row per available link; returns the rows
    // written and checks that the others keep their sentinels.
    std::vector<Ligne> lance() {
        const std::size_t room = d1.size();
        std::vector<int> s1(room), s2(room);
        std::vector<double> sp(room);
        for (std::size_t i = 0; i < room; ++i) {
            s1[i] = netstage::test::sentinelle_id(i);
            s2[i] = netstage::test::sentinelle_id(i + 1000);
            sp[i] = netstage::test::sentinelle_poids(i);
        }
        cp.resize(c1.size(), 1.0);
        Bouclage(ids.data(), sup.data(), taille.data(), c1.data(), c2.data(), cp.data(), d1.data(),
                 d2.data(), dp.data(), s1.data(), s2.data(), sp.data(), param.data(),
                 static_cast<int>(ids.size()), static_cast<int>(c1.size()),
                 static_cast<int>(d1.size()));
        std::vector<Ligne> lignes;
        std::size_t j = 0;
        for (; j < room && !netstage::test::est_sentinelle(sp[j], j); ++j)
            lignes.push_back({s1[j], s2[j], sp[j]});
        for (; j < room; ++j)
            EXPECT_TRUE(s1[j] == netstage::test::sentinelle_id(j) &&
                        s2[j] == netstage::test::sentinelle_id(j + 1000) &&
                        netstage::test::est_sentinelle(sp[j], j))
                << "row " << j << " was written past the rows";
        return lignes;
    }
};

// Centre 0 and leaves 1 .. m on current links (0, i); available links pair the leaves (1,2),
// (3,4), ... The centre is the one-point main loop and each leaf a branch of its own, so every
// available link secures two points: all of them are added, the latest first.
TEST(BouclageLarge, StarOfFourThousandLeaves) {
    const int m = 4000;
    Appel a;
    for (int v = 0; v <= m; ++v) a.ids.push_back(v);
    a.sup.assign(a.ids.size(), 0);
    a.taille.assign(a.ids.size(), 1);
    for (int v = 1; v <= m; ++v) {
        a.c1.push_back(0);
        a.c2.push_back(v);
    }
    for (int k = 1; k <= m / 2; ++k) {
        a.d1.push_back(2 * k - 1);
        a.d2.push_back(2 * k);
        a.dp.push_back(1.0);
    }
    a.param[7] = 1;
    std::vector<Ligne> attendu;
    for (int k = m / 2; k >= 1; --k) attendu.push_back({2 * k - 1, 2 * k, 1.0});
    EXPECT_EQ(a.lance(), attendu);
}

// The chain 1 .. n, and every pair (i, j), i < j, available with weight j - i, scored per unit of
// weight. Point 2 is the one-point main loop, with branches {1} and {3 .. n}. Every candidate
// scores exactly 1 (its gain is its weight) and the latest, (2, n), is added; then only point 1
// hangs off the loop, and (1, 3) secures it at the best score of 1/2.
TEST(BouclageLarge, ChainOfferedTheCompleteGraph) {
    const int n = 2000;
    Appel a;
    for (int v = 1; v <= n; ++v) a.ids.push_back(v);
    a.sup.assign(a.ids.size(), 0);
    a.taille.assign(a.ids.size(), 1);
    for (int v = 1; v < n; ++v) {
        a.c1.push_back(v);
        a.c2.push_back(v + 1);
    }
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            a.d1.push_back(i);
            a.d2.push_back(j);
            a.dp.push_back(j - i);
        }
    a.param[7] = 1;
    a.param[10] = 1;
    EXPECT_EQ(a.lance(), (std::vector<Ligne>{{2, n, n - 2.0}, {1, 3, 2.0}}));
}

}  // namespace
