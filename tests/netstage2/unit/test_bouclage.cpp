// The entry point on the cases that show the mended faults at the level of rows, and on a chain of
// a million points run on a small stack.
#include <gtest/gtest.h>

#include <netstage/netstage2.h>

#include <tuple>
#include <vector>

#include "arrays.h"
#include "small_stack.h"

namespace {

struct Ligne {
    int id1, id2;
    double poids;
    bool operator==(const Ligne&) const = default;
};

struct Appel {
    std::vector<int> ids, sup, taille;
    std::vector<int> c1, c2;
    std::vector<double> cp;
    std::vector<int> d1, d2;
    std::vector<double> dp;
    std::vector<int> param = std::vector<int>(NETSTAGE2_PARAM_COUNT, 0);

    // The rows written; the output arrays start with a sentinel row that must survive past them.
    std::vector<Ligne> lance() {
        const std::size_t place =
            static_cast<std::size_t>(netstage2_bouclage_room(static_cast<int>(d1.size()))) + 1;
        std::vector<int> s1(place, -7), s2(place, -7);
        std::vector<double> sp(place, -7.0);
        if (cp.size() < c1.size()) cp.resize(c1.size(), 1.0);
        Bouclage(ids.data(), sup.data(), taille.data(), c1.data(), c2.data(), cp.data(), d1.data(),
                 d2.data(), dp.data(), s1.data(), s2.data(), sp.data(), param.data(),
                 static_cast<int>(ids.size()), static_cast<int>(c1.size()),
                 static_cast<int>(d1.size()));
        std::vector<Ligne> lignes;
        const std::size_t ecrites = netstage::test::rows_written(s1, -7);
        for (std::size_t j = 0; j < ecrites; ++j) lignes.push_back({s1[j], s2[j], sp[j]});
        for (std::size_t j = ecrites; j < place; ++j)
            EXPECT_TRUE(s1[j] == -7 && s2[j] == -7 && sp[j] == -7.0) << j;
        return lignes;
    }
};

// A sub-network of three vertices held together by available links only has no point to loop
// from: it is skipped and the next one is still looped.
TEST(Bouclage, SubNetworkWithoutCurrentLinkIsSkipped) {
    Appel a;
    a.ids = {1, 2, 3, 4, 5, 6};
    a.sup = a.taille = std::vector<int>(6, 0);
    a.c1 = {1, 2};
    a.c2 = {2, 3};
    a.d1 = {4, 5, 1};
    a.d2 = {5, 6, 3};
    a.dp = {1.0, 1.0, 2.5};
    a.param[NETSTAGE2_SCORE_POINTS] = 1;
    EXPECT_EQ(a.lance(), (std::vector<Ligne>{{1, 3, 2.5}}));
}

// Vertex 9 lies in the sub-network only through available links and has no point: the links to it
// are never added (the lookup would answer point 4 and write a link that was never available).
TEST(Bouclage, CandidateEndWithoutAPointIsNeverAdded) {
    Appel a;
    a.ids = {1, 2, 3, 4, 9};
    a.sup = std::vector<int>(5, 0);
    a.taille = {10, 20, 30, 40, 50};
    a.c1 = {1, 2, 3};
    a.c2 = {2, 3, 4};
    a.d1 = {1, 9};
    a.d2 = {9, 4};
    a.dp = {1.0, 1.0};
    a.param[NETSTAGE2_SCORE_POINTS] = 1;
    EXPECT_EQ(a.lance(), (std::vector<Ligne>{}));
}

// The branch of vertex 0 hangs off the one-point main loop 6 and is secured by (6,8).
TEST(Bouclage, BranchOfIdentifierZeroIsSecured) {
    Appel a;
    a.ids = {5, 6, 0, 8};
    a.sup = a.taille = std::vector<int>(4, 0);
    a.c1 = {5, 6, 0};
    a.c2 = {6, 0, 8};
    a.d1 = {6};
    a.d2 = {8};
    a.dp = {3.0};
    a.param[NETSTAGE2_SCORE_POINTS] = 1;
    EXPECT_EQ(a.lance(), (std::vector<Ligne>{{6, 8, 3.0}}));
}

// Sizes near 2^31: the branch 4-5-6 secures 6e9, more than the branch 7 (1.9e9); in 32 bits its
// gain would wrap to about 1.7e9 and it would be added second. The taille shares of the stop test
// are summed the same way: once (2,6) is added, 6e9 of 7.9e9 is past 50%.
TEST(Bouclage, LargeSizesDoNotWrap) {
    Appel a;
    a.ids = {1, 2, 3, 4, 5, 6, 7};
    a.sup = std::vector<int>(7, 0);
    a.taille = {0, 0, 0, 2000000000, 2000000000, 2000000000, 1900000000};
    a.c1 = {1, 2, 3, 3, 4, 5, 1};
    a.c2 = {2, 3, 1, 4, 5, 6, 7};
    a.d1 = {2, 2};
    a.d2 = {6, 7};
    a.dp = {1.0, 1.0};
    EXPECT_EQ(a.lance(), (std::vector<Ligne>{{2, 6, 1.0}, {2, 7, 1.0}}));
    a.param[NETSTAGE2_STOP_TAILLE] = 1;
    a.param[NETSTAGE2_STOP_TAILLE_PCT] = 50;
    EXPECT_EQ(a.lance(), (std::vector<Ligne>{{2, 6, 1.0}}));
}

// A chain of a million points with one available link closing it: the walks of every stage run
// as deep as the chain without a call stack (on a thread of 256 KiB, where a walk that recursed per
// point would overflow), and the one row comes out.
TEST(Bouclage, MillionPointChain) {
    const int n = 1000000;
    Appel a;
    a.ids.resize(n);
    for (int i = 0; i < n; ++i) a.ids[static_cast<std::size_t>(i)] = i + 1;
    a.sup = std::vector<int>(n, 0);
    a.taille = std::vector<int>(n, 1);
    for (int i = 1; i < n; ++i) {
        a.c1.push_back(i);
        a.c2.push_back(i + 1);
    }
    a.cp.assign(a.c1.size(), 1.0);
    a.d1 = {n};
    a.d2 = {1};
    a.dp = {42.0};
    a.param[NETSTAGE2_SCORE_POINTS] = 1;
    std::vector<Ligne> lignes;
    ASSERT_TRUE(netstage::test::run_on_small_stack([&] { lignes = a.lance(); }));
    EXPECT_EQ(lignes, (std::vector<Ligne>{{n, 1, 42.0}}));
}

}  // namespace
