// The plain model's own operations on the worked cases of its lists and labelling, so that the
// oracle of the differential tests is itself checked where a literal reading gives the answer.
#include <gtest/gtest.h>

#include <vector>

#include "reference.h"

namespace {

using ref3::Arete;
using ref3::List_aretes;
using ref3::List_sommets;
using ref3::Sommet;

std::vector<int> ids(const List_sommets& l) {
    std::vector<int> res;
    for (ref3::Elt_sommet* c = l.first; c; c = c == l.last ? nullptr : c->suiv) res.push_back(c->som->id);
    return res;
}

// Vertices 2 and 5 both lie at 2.0 and must stay in that order. The null checks on the outer
// pointers show that the exchanges kept the ends of the chain closed.
TEST(Modele, SortByDistanceIsStableAndRelinksTheCells) {
    const int v[] = {1, 2, 3, 4, 5};
    List_sommets l(v, 5);
    const double d[] = {1.0, 2.0, 3.0, 0.0, 2.0};
    int k = 0;
    for (ref3::Elt_sommet* c = l.first; c; c = c->suiv) c->som->dist = d[k++];
    l.trier_dist();
    EXPECT_EQ(ids(l), (std::vector<int>{4, 1, 2, 5, 3}));
    EXPECT_EQ(l.first->prec, nullptr);
    EXPECT_EQ(l.last->suiv, nullptr);
    EXPECT_EQ(l.last->som->id, 3);
}

TEST(Modele, TieGoesToTheVertexAheadSinceTheSortBefore) {
    // S=1, a=2, b=3, c=4; S-a 5, S-b 3, S-c 1, c-a 2.
    const int v[] = {1, 2, 3, 4};
    const int s1[] = {1, 1, 1, 4}, s2[] = {2, 3, 4, 2};
    const double p[] = {5.0, 3.0, 1.0, 2.0};
    List_sommets l(v, 4);
    List_aretes a(s1, s2, p, 4, &l);
    a.init_dijkstra(l.cherche_sommet(1), &l);
    std::vector<int> regles;
    // The first sort gives 1, 4, 3, 2 at distances 0, 1, 3, 5. Settling 4 lowers vertex 2 to 1 + 2
    // = 3, level with 3, which stays ahead and is settled first. donne_arete hands over ownership,
    // hence the delete.
    for (Sommet* som = l.cherche_min_dist(); som; som = l.cherche_min_dist()) {
        delete a.donne_arete(som);
        som->fait = true;
        regles.push_back(som->id);
        a.update(som, &l);
    }
    EXPECT_EQ(regles, (std::vector<int>{4, 3, 2}));
    Sommet* s_a = l.cherche_sommet(2);
    EXPECT_EQ(s_a->predec->id, 4);
    EXPECT_EQ(s_a->poids, 2.0);
}

// The link is given as 2 to 1 while the search starts at 1, so it has to be followed from its
// second end and turned round when taken.
TEST(Modele, DonneAreteReorientsAndEmptiesAOneLinkList) {
    const int v[] = {1, 2};
    const int s1[] = {2}, s2[] = {1};
    const double p[] = {4.0};
    List_sommets l(v, 2);
    List_aretes a(s1, s2, p, 1, &l);
    a.init_dijkstra(l.cherche_sommet(1), &l);
    Sommet* som = l.cherche_min_dist();
    ASSERT_EQ(som->id, 2);
    Arete* ar = a.donne_arete(som);
    ASSERT_NE(ar, nullptr);
    EXPECT_EQ(ar->som1->id, 1);
    EXPECT_EQ(ar->som2->id, 2);
    EXPECT_EQ(som->poids, 4.0);
    EXPECT_EQ(a.nb_aretes, 0);
    EXPECT_EQ(a.first, nullptr);
    EXPECT_EQ(a.last, nullptr);
    delete ar;
}

TEST(Modele, TrierIdSortsAndMergesRepeatedPairs) {
    const int v[] = {0, 1, 2, 3, 5};
    List_sommets l(v, 5);
    List_aretes a;
    const int x[] = {3, 1, 1, 1, 2, 1}, y[] = {1, 2, 2, 2, 5, 0};
    // Costs run from 1 to 6 in insertion order, so the cost left on a merged pair tells which copy
    // survived: 1-2 arrives with 2, 3 and 4 and must keep 2.
    for (int k = 0; k < 6; ++k) a.ajout_arete(x[k], y[k], k + 1.0, &l);
    a.trier_id();
    ASSERT_EQ(a.nb_aretes, 4);
    std::vector<std::vector<double>> res;
    for (ref3::Elt_arete* c = a.first; c; c = c->suiv)
        res.push_back({double(c->art->som1->id), double(c->art->som2->id), c->art->poids});
    EXPECT_EQ(res, (std::vector<std::vector<double>>{{1, 0, 6}, {1, 2, 2}, {2, 5, 5}, {3, 1, 1}}));
}

TEST(Modele, LookupsFindTheFirstVertexOfTheHostOrder) {
    const int v[] = {1, 1, 2};
    List_sommets l(v, 3);
    Sommet* premier = l.cherche_sommet(1);
    EXPECT_EQ(premier->rang_hote, 0);
    // After a sort that puts the twin ahead, lookups still find the first record.
    premier->dist = 5.0;
    // The other two vertices are still at -1.0, so the sort sends premier to the tail and the
    // ranks read 1, 2, 0.
    l.trier_dist();
    EXPECT_EQ(l.first->som->rang_hote, 1);
    EXPECT_EQ(l.cherche_sommet(1), premier);
}

}  // namespace
