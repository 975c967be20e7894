// Vertex and link lists, the point graph and its connectivity labels, and the dumps of all three,
// byte for byte (Windows-1252 accents, the blank that "% d" puts before a non-negative number).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "outils.h"

namespace {

using namespace netstage2;
using netstage2::test::capture;
using netstage2::test::Reseau;
using netstage2::test::voisins_de;

// The array constructor keeps a repeated identifier as a vertex of its own, so 5, 7, 5 gives three
// vertices, all with label 0 at first.
TEST(ListSommets, SubNetworkCountsAndMembership) {
    const int ids[] = {5, 7, 5};
    const int sup[] = {1, 0, 2};
    const int tail[] = {10, 20, 30};
    List_sommets l(ids, sup, tail, 3);
    EXPECT_EQ(l.nb_sommets, 3);
    EXPECT_EQ(l.nb_som_sous_reseau(0), 3);
    // Only the first vertex 5 changes label. The three now carry 1, 0, 0, so the search for 5
    // under label 2 has to fail.
    l.first->som->id_sous_reseau = 1;
    EXPECT_FALSE(l.appartient_sr(5, 2));
    EXPECT_TRUE(l.appartient_sr(5, 1));
    // The repeat of 5 still has label 0: a vertex with the identifier but another label does not
    // end the search.
    EXPECT_TRUE(l.appartient_sr(5, 0));
    EXPECT_EQ(l.cherche_sommet(5), l.first->som);
    EXPECT_EQ(l.cherche_sommet(6), nullptr);
    // The lookup returns the list's own vertex, so a label written through the pointer shows in
    // the searches and counts that follow.
    l.cherche_sommet(5)->id_sous_reseau = 2;
    EXPECT_TRUE(l.appartient_sr(5, 2));
    EXPECT_EQ(l.nb_som_sous_reseau(2), 1);
    // The labels are now 2, 0, 0. The result is indexed by label, from 0 to the argument
    // inclusive: two vertices at 0, none at 1, one at 2.
    EXPECT_EQ(l.nb_som_par_sous_reseau(2), (std::vector<int>{2, 0, 1}));

    List_sommets vide(ids, sup, tail, 0);
    EXPECT_EQ(vide.nb_sommets, 0);
    EXPECT_EQ(vide.first, nullptr);
}

TEST(ListSommets, NeighbourListRefersWithoutOwning) {
    const int ids[] = {1};
    const int zero[] = {0};
    List_sommets l(ids, zero, zero, 1);
    Sommet* s = l.first->som;
    {
        // The inner block destroys the neighbour list while l still holds the vertex, so that
        // destructor must leave the vertex alone.
        List_sommets voisins;
        voisins.ajout_sommet(s);
        EXPECT_EQ(voisins.first, voisins.last);
        // Adding the same vertex again makes a second cell for it; duplicates are not filtered
        // out.
        voisins.ajout_sommet(s);
        EXPECT_EQ(voisins.nb_sommets, 2);
        EXPECT_EQ(voisins.first->som, voisins.last->som);
    }
    s->id_sous_reseau = 4;  // still alive (the sanitizer build would catch a use after free)
    EXPECT_EQ(l.nb_som_sous_reseau(4), 1);
}

TEST(ListAretes, BuiltFromArraysKeepsKnownEnds) {
    const int ids[] = {1, 2, 3};
    const int zero[] = {0, 0, 0};
    List_sommets som(ids, zero, zero, 3);
    const int s1[] = {1, 9, 3};
    const int s2[] = {2, 1, 3};
    const double p[] = {1.0, 2.0, 3.0};
    // Identifier 9 is not in som, so the link (9, 1) is dropped while (1, 2) and (3, 3) remain.
    List_aretes l(s1, s2, p, 3, &som);
    ASSERT_EQ(l.nb_aretes, 2);
    EXPECT_EQ(l.last->art->som1->id, 3);  // the self-link stays
    const int x1[] = {8, 9};
    const int x2[] = {1, 2};
    // Both links, (8, 1) and (9, 2), have an unknown first end, so the count stays at 2.
    l.ajout_liste(x1, x2, p, 2, &som);
    l.ajout_liste(nullptr, nullptr, nullptr, 0, &som);
    EXPECT_EQ(l.nb_aretes, 2);

    List_aretes une;
    une.ajout_arete(2, 3, 1.5, &som);
    EXPECT_EQ(une.nb_aretes, 1);
    EXPECT_EQ(une.first, une.last);
}

TEST(ListAretes, SortIsStableAndNaNsStayInPlace) {
    // A NaN splits the list into parts that are sorted separately. In the last case link 2 is the
    // NaN: costs 3, 1 before it give links 1, 0, and costs 2, 0, 1 after it give links 4, 5, 3.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int ids[] = {0, 1, 2, 3, 4, 5, 6};
    const int zero[7] = {};
    List_sommets som(ids, zero, zero, 7);
    // Link i goes from i to i+1, so the order reads off som1.
    const auto ordre = [&](std::vector<double> couts) {
        List_aretes l;
        // Link i needs vertex i + 1, so the vertices 0 to 6 allow at most six costs.
        for (std::size_t i = 0; i < couts.size(); ++i)
            l.ajout_arete(static_cast<int>(i), static_cast<int>(i) + 1, couts[i], &som);
        l.trier();
        std::vector<int> v;
        for (Elt_arete* e = l.first; e; e = e->suiv) v.push_back(e->art->som1->id);
        // The sort may put other cells at the two ends, whose outer pointers must be null for a
        // walk in either direction to stop.
        EXPECT_EQ(l.first->prec, nullptr);
        EXPECT_EQ(l.last->suiv, nullptr);
        return v;
    };
    EXPECT_EQ(ordre({1, 2, 3, 0}), (std::vector<int>{3, 0, 1, 2}));
    // The two links of cost 5 keep their order, 0 before 1, behind the cheaper link 2.
    EXPECT_EQ(ordre({5, 5, 1}), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(ordre({2, 1}), (std::vector<int>{1, 0}));
    // No pair with a NaN is out of order, so nothing crosses it.
    EXPECT_EQ(ordre({3, 1, nan, 2, 0, 1}), (std::vector<int>{1, 0, 2, 4, 5, 3}));
}

TEST(ListDumps, VerticesAndLinks) {
    const int ids[] = {4, -2, 0};
    const int sup[] = {1, 0, 2};
    const int tail[] = {10, -3, 0};
    List_sommets som(ids, sup, tail, 3);
    // Label 2 on the second vertex makes the last column differ between rows.
    som.first->suiv->som->id_sous_reseau = 2;
    EXPECT_EQ(capture([&](FILE* f) { som.affiche(f); }),
              "on a 3 sommets\nid - sup - taille - id_sous_reseau\n"
              "4 - 1 - 10 - 0\n-2 - 0 - -3 - 2\n0 - 2 - 0 - 0\n");
    List_sommets vide;
    EXPECT_EQ(capture([&](FILE* f) { vide.affiche(f); }),
              "on a 0 sommets\nid - sup - taille - id_sous_reseau\n");

    List_aretes ar;
    EXPECT_EQ(capture([&](FILE* f) { ar.affiche(f); }), "on a 0 aretes\n");
    ar.ajout_arete(4, -2, 7.5, &som);
    ar.ajout_arete(0, 4, 1.0, &som);
    EXPECT_EQ(capture([&](FILE* f) { ar.affiche(f); }), "on a 2 aretes\n4 - -2\n0 - 4\n");
}

TEST(Graphe, PointsAndNeighboursInLinkOrder) {
    // Points are created as the links first name them, and each link adds a neighbour at both
    // ends. Point 3 gets 2 from (2, 3), then 1 from (3, 1).
    Reseau t = Reseau::simple(3, {{1, 2}, {2, 3}, {3, 1}});
    EXPECT_EQ(t.ordre(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(voisins_de(t.pt(1)), (std::vector<int>{2, 3}));
    EXPECT_EQ(voisins_de(t.pt(2)), (std::vector<int>{1, 3}));
    EXPECT_EQ(voisins_de(t.pt(3)), (std::vector<int>{2, 1}));

    // Repeated link and self-link: one cell per link end.
    Reseau r = Reseau::simple(3, {{2, 1}, {2, 1}, {3, 3}});
    EXPECT_EQ(r.ordre(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(voisins_de(r.pt(2)), (std::vector<int>{1, 1}));
    EXPECT_EQ(voisins_de(r.pt(3)), (std::vector<int>{3, 3}));
    EXPECT_EQ(r.graphe->nb_pt_graphe, 3);
}

TEST(Graphe, LookupOfAnAbsentIdentifierGivesTheLastPoint) {
    // Thirty vertices exist, but only those named by a link become points, in the order 1, 2, 3,
    // 5, 4. Vertex 17 has no point, so its lookup falls back to the last one, 4. A caller must
    // compare the identifier to tell a hit from a miss.
    Reseau r = Reseau::simple(30, {{1, 2}, {2, 3}, {5, 4}});
    EXPECT_EQ(r.graphe->cherche_pt_graphe(4)->som->id, 4);
    EXPECT_EQ(r.graphe->cherche_pt_graphe(17)->som->id, 4);
    // Enough points to rebuild the index several times: every lookup still finds its own point.
    std::vector<std::pair<int, int>> chaine;
    for (int i = 1; i < 30; ++i) chaine.push_back({i, i + 1});
    Reseau c = Reseau::simple(30, chaine);
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(c.pt(i)->som->id, i);
    EXPECT_EQ(c.graphe->cherche_pt_graphe(0)->som->id, 30);

    // With no points there is no last one to fall back on, so the lookup gives null, and both
    // analyses must cope with an empty graph.
    Graphe vide;
    EXPECT_EQ(vide.cherche_pt_graphe(1), nullptr);
    vide.cherche_boucle();
    vide.analyse_pre_bouclage();
    EXPECT_EQ(vide.verif_connexite(), 0);
    EXPECT_EQ(capture([&](FILE* f) { vide.affiche(f); }), "on a  0 points dans le graphe\n");
}

TEST(Graphe, SelectsTheLinksOfOneSubNetwork) {
    const int ids[] = {1, 2, 3, 4};
    const int zero[4] = {};
    List_sommets som(ids, zero, zero, 4);
    List_aretes ar;
    ar.ajout_arete(1, 4, 1.0, &som);
    ar.ajout_arete(3, 2, 1.0, &som);
    ar.ajout_arete(2, 4, 1.0, &som);
    // The links refer to the vertices in som, so labels set after the links were added still
    // decide which links the graph takes.
    for (int id : {2, 3, 4}) som.cherche_sommet(id)->id_sous_reseau = 1;
    Graphe g(&ar, 0, 1);  // (1,4) leaves the sub-network: the first point comes from (3,2)
    EXPECT_EQ(g.nb_pt_graphe, 3);
    EXPECT_EQ(g.first->pt_graphe->som->id, 3);
    EXPECT_EQ(g.last->pt_graphe->som->id, 4);
}

TEST(Graphe, StartsOnLoopOneOnlyForPositiveSupWithParamOne) {
    for (int param1 : {0, 1, 2}) {
        // Only vertex 1 has a positive sup, 2; it still gets loop number 1, so the value itself is
        // not used as the number.
        Reseau r = Reseau::simple(3, {{1, 2}, {2, 3}}, {2, 0, -1}, {}, param1);
        EXPECT_EQ(r.boucles(), (std::vector<int>{param1 == 1 ? 1 : 0, 0, 0})) << param1;
        EXPECT_EQ(r.graphe->increm_boucle, param1 == 1 ? 1 : 0) << param1;
    }
}

TEST(Graphe, ConnectivityNumbersPartsInOrderOfFirstPoint) {
    const int ids[] = {1, 2, 3, 4, 5, 6};
    const int zero[6] = {};
    List_sommets som(ids, zero, zero, 6);
    List_aretes ar;
    ar.ajout_arete(1, 2, 1.0, &som);
    ar.ajout_arete(3, 4, 1.0, &som);
    ar.ajout_arete(2, 5, 1.0, &som);
    // The links form the parts {1, 2, 5} and {3, 4}, numbered from 1. Vertex 6 has no link, hence
    // no point, and keeps label 0.
    Graphe g(&ar, 0, 0);
    EXPECT_EQ(g.verif_connexite(), 2);
    std::vector<int> labels;
    for (Elt_sommet* e = som.first; e; e = e->suiv) labels.push_back(e->som->id_sous_reseau);
    EXPECT_EQ(labels, (std::vector<int>{1, 1, 2, 2, 1, 0}));
}

TEST(Graphe, ConnectivityOfADeepChainNeedsNoCallStack) {
    // A walk that called itself for each next point would nest up to 300000 calls here.
    const int n = 300000;
    std::vector<int> ids(n), zero(n, 0);
    for (int i = 0; i < n; ++i) ids[i] = i;
    List_sommets som(ids.data(), zero.data(), zero.data(), n);
    List_aretes ar;
    for (int i = 0; i + 1 < n; ++i) ar.ajout_arete(i, i + 1, 1.0, &som);
    Graphe g(&ar, 0, 0);
    EXPECT_EQ(g.verif_connexite(), 1);
    EXPECT_EQ(som.nb_som_sous_reseau(1), n);
}

TEST(GrapheDump, PointsWithTheirState) {
    Reseau r(std::vector<int>{3, -1, 0}, {0, 1, 0}, {5, 6, 7}, {{3, -1}, {-1, 0}});
    // The literals are split after \xe9 because a hexadecimal escape takes every hex digit that
    // follows: the c and d of the next syllables would become part of it.
    const std::string attendu =
        "on a  3 points dans le graphe\n"
        "\n\nsommet  3\npr\xe9" "c\xe9" "dent : 3\nboucle : 0\nfait : 0\n"
        "arete de rattachement : 0\nnb sommets s\xe9" "curis\xe9" "s : 0\n"
        "nb sommets sup s\xe9" "curis\xe9" "s : 0\nsomme taille s\xe9" "curis\xe9" "s : 0\n"
        "voisins : \n->  -1\n"
        "\n\nsommet -1\npr\xe9" "c\xe9" "dent : -1\nboucle : 0\nfait : 0\n"
        "arete de rattachement : 0\nnb sommets s\xe9" "curis\xe9" "s : 0\n"
        "nb sommets sup s\xe9" "curis\xe9" "s : 0\nsomme taille s\xe9" "curis\xe9" "s : 0\n"
        "voisins : \n->   3\n->   0\n"
        "\n\nsommet  0\npr\xe9" "c\xe9" "dent : 0\nboucle : 0\nfait : 0\n"
        "arete de rattachement : 0\nnb sommets s\xe9" "curis\xe9" "s : 0\n"
        "nb sommets sup s\xe9" "curis\xe9" "s : 0\nsomme taille s\xe9" "curis\xe9" "s : 0\n"
        "voisins : \n->  -1\n";
    // Before any analysis each point is its own predecessor and all its counters are zero.
    EXPECT_EQ(capture([&](FILE* f) { r.graphe->affiche(f); }), attendu);

    // After loop detection and the securing analysis: -1 is the one-point main loop, 3 and 0 hang
    // off it on branches of their own.
    r.graphe->cherche_boucle();
    r.graphe->analyse_pre_bouclage();
    // Point 0 now has -1 as predecessor and counts only itself: one vertex, none with a positive
    // sup, and its own tail of 7.
    EXPECT_EQ(capture([&](FILE* f) { r.pt(0)->affiche(f); }),
              "\n\nsommet  0\npr\xe9" "c\xe9" "dent : -1\nboucle : 0\nfait : 1\n"
              "arete de rattachement : 0\nnb sommets s\xe9" "curis\xe9" "s : 1\n"
              "nb sommets sup s\xe9" "curis\xe9" "s : 0\nsomme taille s\xe9" "curis\xe9" "s : 7\n"
              "voisins : \n->  -1\n");
    // The loop point keeps zero counters: neither its own tail of 6 nor its sup of 1 is added.
    EXPECT_EQ(capture([&](FILE* f) { r.pt(-1)->affiche(f); }),
              "\n\nsommet -1\npr\xe9" "c\xe9" "dent : 3\nboucle : 1\nfait : 1\n"
              "arete de rattachement : 0\nnb sommets s\xe9" "curis\xe9" "s : 0\n"
              "nb sommets sup s\xe9" "curis\xe9" "s : 0\nsomme taille s\xe9" "curis\xe9" "s : 0\n"
              "voisins : \n->   3\n->   0\n");
}

}  // namespace
