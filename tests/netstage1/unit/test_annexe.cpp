// The library's lists: the sort order of ties, the label a merge leaves on a whole component, and
// the first-match lookup of a repeated identifier.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "annexe.h"
#include "cle_cout.h"

namespace {

using netstage1::Arete;
using netstage1::List_aretes;
using netstage1::List_sommets;

// Vertices 0 .. n with identifiers equal to their positions; link i joins i and i+1, so the order of
// the sorted links reads off som1.
std::vector<int> ordre_trie(const std::vector<double>& couts) {
    const int n = static_cast<int>(couts.size());
    std::vector<int> ids(n + 1), s1(n), s2(n);
    for (int i = 0; i <= n; ++i) ids[i] = i;
    for (int i = 0; i < n; ++i) s1[i] = i, s2[i] = i + 1;
    List_sommets som(ids.data(), n + 1);
    List_aretes ar(s1.data(), s2.data(), couts.data(), n, som);
    ar.trier();
    std::vector<int> ordre;
    while (const Arete* a = ar.donne_first()) ordre.push_back(a->som1);
    return ordre;
}

TEST(ListAretesSort, SmallCases) {
    EXPECT_EQ(ordre_trie({1, 2, 3, 0}), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(ordre_trie({5, 5, 1}), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(ordre_trie({2, 2}), (std::vector<int>{0, 1}));
    EXPECT_EQ(ordre_trie({2, 1}), (std::vector<int>{1, 0}));
    EXPECT_EQ(ordre_trie({}), (std::vector<int>{}));
}

// Long enough that a sort which is only stable on short ranges shows it: every cost class comes out
// in input order, -0.0 and 0.0 in one class.
TEST(ListAretesSort, TiesKeepInputOrder) {
    const double classes[] = {3.0, -0.0, 1.0, 0.0, 2.0, -1.0, 0.0, -0.0};
    std::vector<double> couts;
    for (int i = 0; i < 200; ++i) couts.push_back(classes[(i * 5 + i / 7) % 8]);
    std::vector<int> attendu;
    for (double c : {-1.0, 0.0, 1.0, 2.0, 3.0})
        for (int i = 0; i < 200; ++i)
            if (couts[i] == c) attendu.push_back(i);
    EXPECT_EQ(ordre_trie(couts), attendu);
}

// The sort compares keys, not costs: every pair of costs must compare as its keys do, and every
// cost must come back bit for bit (-0.0 through its mark).
TEST(CleCout, OrderAndRoundTrip) {
    const double inf = std::numeric_limits<double>::infinity();
    const double sub = std::numeric_limits<double>::denorm_min();
    const double max = std::numeric_limits<double>::max();
    const std::vector<double> couts = {-inf, -max, -1e300, -2.0, -1.0, std::nextafter(-1.0, 0.0),
                                       -sub, -0.0, 0.0, sub, 2 * sub, 1e-300, 0.5,
                                       std::nextafter(1.0, 0.0), 1.0, std::nextafter(1.0, 2.0),
                                       3.0, 1e300, max, inf};
    for (double a : couts) {
        const bool moins_zero = a == 0.0 && std::signbit(a);
        const double retour = netstage1::cout(netstage1::cle(a), moins_zero);
        EXPECT_EQ(std::memcmp(&retour, &a, sizeof a), 0) << a;
        for (double b : couts) {
            EXPECT_EQ(netstage1::cle(a) < netstage1::cle(b), a < b) << a << " " << b;
            EXPECT_EQ(netstage1::cle(a) == netstage1::cle(b), a == b) << a << " " << b;
        }
    }
}

TEST(ListAretes, KeepsLinksWithKnownEndsOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int ids[] = {4, 7, 4, 9};
    const int s1[] = {4, 7, 5, 9, 9, 4};
    const int s2[] = {7, 4, 4, 9, 7, 4};
    const double p[] = {1.0, nan, 1.0, 2.0, nan, 0.0};
    List_sommets som(ids, 4);
    List_aretes avec_couts(s1, s2, p, 6, som);  // unknown end 5 and the two NaNs dropped
    EXPECT_EQ(avec_couts.donne_nb_aretes(), 3);
    List_aretes sans_couts(s1, s2, nullptr, 6, som);  // only the unknown end dropped
    ASSERT_EQ(sans_couts.donne_nb_aretes(), 5);
    // The repeated identifier 4 always resolves to its first vertex, also on a self-link.
    const Arete* a = sans_couts.donne_first();
    EXPECT_EQ(a->som1, 0);
    EXPECT_EQ(a->som2, 1);
    EXPECT_EQ(a->poids, 0.0);
    a = sans_couts.donne_first();
    EXPECT_EQ(a->som1, 1);
    EXPECT_EQ(a->som2, 0);
    for (int k = 0; k < 2; ++k) sans_couts.donne_first();
    a = sans_couts.donne_first();
    EXPECT_EQ(a->som1, 0);
    EXPECT_EQ(a->som2, 0);
    EXPECT_EQ(sans_couts.donne_first(), nullptr);
    EXPECT_EQ(sans_couts.donne_nb_aretes(), 0);

    List_aretes vide(s1, s2, p, 0, som);
    EXPECT_EQ(vide.donne_first(), nullptr);
    List_sommets aucun(ids, 0);
    EXPECT_EQ(List_aretes(s1, s2, p, 6, aucun).donne_nb_aretes(), 0);
}

TEST(ListSommets, LookupFindsFirstOccurrence) {
    const int ids[] = {4, 7, 4, 7, 9};
    const int labels[] = {1, 2, 3, 4, 5};
    List_sommets som(ids, labels, 5);
    EXPECT_EQ(som.donne_nb_sommets(), 5);
    EXPECT_EQ(som.cherche_sommet(4), 0);
    EXPECT_EQ(som.cherche_sommet(7), 1);
    EXPECT_EQ(som.cherche_sommet(9), 4);
    EXPECT_FALSE(som.appartient(5));
    // The later duplicates are vertices of their own.
    EXPECT_EQ(som.id(2), 4);
    EXPECT_EQ(som.pere(2), 3);
    EXPECT_EQ(List_sommets(ids, labels, -3).donne_nb_sommets(), 0);
}

struct CasFusion {
    const char* nom;
    std::vector<int> labels;
    std::vector<std::pair<int, int>> fusions;  // by position
    std::vector<int> attendu;                  // every vertex's label afterwards
};

TEST(ListSommets, MergeRelabelsWholeComponentWithLargerLabel) {
    const std::vector<CasFusion> cas = {
        {"7 and 3 give 7, also off the link", {7, 3, 3, 7, 3, 1}, {{0, 1}}, {7, 7, 7, 7, 7, 1}},
        {"3 and 7 give 7", {3, 7, 3}, {{0, 1}}, {7, 7, 7}},
        {"-1 and -5 give -1", {-5, -1, -5}, {{0, 1}}, {-1, -1, -1}},
        {"equal labels: nothing", {2, 2, 5}, {{0, 1}}, {2, 2, 5}},
        // The large component has the small label: whichever record becomes the root, the label
        // must be the larger one.
        {"big component absorbed by a small one's larger label",
         {1, 1, 1, 1, 9},
         {{0, 4}},
         {9, 9, 9, 9, 9}},
        {"chain keeps the largest initial label",
         {4, -8, 12, 0, 12, 3},
         {{0, 1}, {1, 2}, {3, 5}, {5, 0}},
         {12, 12, 12, 12, 12, 12}},
        {"merging twice changes nothing more", {5, 6, 7}, {{0, 1}, {1, 0}}, {6, 6, 7}},
    };
    for (const CasFusion& c : cas) {
        SCOPED_TRACE(c.nom);
        const int n = static_cast<int>(c.labels.size());
        std::vector<int> ids(n);
        for (int i = 0; i < n; ++i) ids[i] = 100 + i;
        List_sommets som(ids.data(), c.labels.data(), n);
        for (auto [a, b] : c.fusions) som.fusionne(a, b);
        for (int v = 0; v < n; ++v) {
            EXPECT_EQ(som.pere(v), c.attendu[v]) << "vertex " << v;
            for (int w = 0; w < n; ++w)
                EXPECT_EQ(som.meme_pere(v, w), c.attendu[v] == c.attendu[w]) << v << "," << w;
        }
    }
}

}  // namespace
