// Loop detection, loop sums, the choice of the main loop and the securing analysis on the point
// graph; the skipping closing walk and the in-place rebuild against their plain forms.
#include <gtest/gtest.h>

#include <netstage/netstage2.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "outils.h"
#include "reference.h"
#include "rng.h"
#include "union_find.h"

namespace {

using namespace netstage2;
using netstage2::test::capture;
using netstage2::test::Reseau;
using Liens = std::vector<std::pair<int, int>>;

struct CasBoucles {
    const char* nom;
    int n;
    Liens liens;
    std::vector<int> sup;
    std::vector<int> taille;
    int param1;
    std::vector<int> boucles;    // id_boucle of each point, in point order
    std::vector<int> ids;        // lis_boucl_id
    std::vector<int> nb_points;  // lis_boucl_nb_points
    int principale;
};

const Liens triangles_joints = {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 5}};
const Liens trois_triangles = {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6},
                               {6, 4}, {6, 7}, {7, 8}, {8, 9}, {9, 7}};

const CasBoucles cas_boucles[] = {
    {"square", 4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {}, {}, 0, {1, 1, 1, 1}, {0, 1}, {0, 4}, 1},
    {"square and chord", 4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}}, {}, {}, 0,
     {2, 2, 2, 2}, {0, 2}, {0, 4}, 1},
    // 3 closes the first triangle and ends in state 2; 5 then closes the second triangle with 3,
    // which is still on the path, and loop 1 merges into loop 2: the five points form one loop.
    {"second cycle through a closed point", 5, {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 3}},
     {}, {}, 0, {2, 2, 2, 2, 2}, {0, 2}, {0, 5}, 1},
    // 3 closes a loop with itself (state 2), then 5 closes the triangle with 3 on the path. 1 and
    // 2 lie on no cycle and stay off: 3 must not close a walk up to the start point over its
    // link to 5, whose exploration has returned.
    {"finished descendant closes nothing", 5, {{1, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 5}, {5, 3}},
     {}, {}, 0, {0, 0, 2, 2, 2}, {0, 2}, {2, 3}, 1},
    {"two loops tied", 7, triangles_joints, {}, {}, 0, {1, 1, 1, 0, 2, 2, 2}, {0, 1, 2}, {1, 3, 3}, 1},
    {"two loops, sup on the second", 7, triangles_joints, {0, 0, 0, 0, 0, 1}, {}, 0,
     {1, 1, 1, 0, 2, 2, 2}, {0, 1, 2}, {1, 3, 3}, 2},
    {"every loop below zero sup", 7, triangles_joints, {-1, 0, 0, 0, -2}, {}, 0,
     {1, 1, 1, 0, 2, 2, 2}, {0, 1, 2}, {1, 3, 3}, 0},
    // Indexes 2 and 3 tie on every criterion; index 1 lost on taille and must not win.
    {"tie after every criterion", 9, trois_triangles, {}, {0, 0, 0, 4, 0, 0, 4}, 0,
     {1, 1, 1, 2, 2, 2, 3, 3, 3}, {0, 1, 2, 3}, {0, 3, 3, 3}, 2},
    {"repeated link", 3, {{1, 2}, {1, 2}, {2, 3}}, {}, {}, 0, {1, 0, 0}, {0, 1}, {2, 1}, 1},
    {"tree", 4, {{1, 2}, {2, 3}, {2, 4}}, {}, {}, 0, {0, 1, 0, 0}, {0, 1}, {3, 1}, 1},
    {"single link", 2, {{1, 2}}, {}, {}, 0, {0, 0}, {0}, {2}, 0},
    {"self-link off the start", 3, {{1, 2}, {2, 3}, {3, 3}}, {}, {}, 0, {0, 0, 1}, {0, 1}, {2, 1}, 1},
    {"self-link at the start", 3, {{1, 1}, {1, 2}, {2, 3}}, {}, {}, 0, {1, 0, 0}, {0, 1}, {2, 1}, 1},
    {"unreached triangle", 6, {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}}, {}, {}, 0,
     {1, 1, 1, 0, 0, 0}, {0, 1}, {3, 3}, 1},
    {"sup point alone on loop 1", 4, {{1, 2}, {2, 3}, {3, 4}, {4, 2}}, {1}, {}, 1, {1, 2, 2, 2},
     {0, 1, 2}, {0, 1, 3}, 1},
    // 2 and 4 start on loop 1; the cycle through 2 takes 4 in as well.
    {"sup points merged by a cycle", 4, {{1, 2}, {2, 3}, {3, 1}, {3, 4}}, {0, 1, 0, 1}, {}, 1,
     {2, 2, 2, 2}, {0, 2}, {0, 4}, 1},
};

TEST(Boucles, ExamplesTable) {
    for (const CasBoucles& c : cas_boucles) {
        Reseau r = Reseau::simple(c.n, c.liens, c.sup, c.taille, c.param1);
        r.graphe->cherche_boucle();
        r.graphe->determine_boucle_principale();
        const Graphe& g = *r.graphe;
        EXPECT_EQ(r.boucles(), c.boucles) << c.nom;
        ASSERT_EQ(g.nb_boucles + 1, static_cast<int>(c.ids.size())) << c.nom;
        EXPECT_EQ(std::vector<int>(g.lis_boucl_id, g.lis_boucl_id + g.nb_boucles + 1), c.ids) << c.nom;
        EXPECT_EQ(std::vector<int>(g.lis_boucl_nb_points, g.lis_boucl_nb_points + g.nb_boucles + 1),
                  c.nb_points)
            << c.nom;
        EXPECT_EQ(g.num_boucle_principale, c.principale) << c.nom;
    }
}

TEST(Boucles, ExplorationState) {
    Reseau carre = Reseau::simple(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    carre.graphe->cherche_boucle();
    EXPECT_EQ(carre.pt(4)->fait, 2);
    EXPECT_EQ(carre.pt(1)->pt_prec_explo, carre.pt(1));
    EXPECT_EQ(carre.pt(4)->pt_prec_explo, carre.pt(3));

    Reseau deux = Reseau::simple(6, {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}});
    deux.graphe->cherche_boucle();
    for (int id : {4, 5, 6}) {
        EXPECT_EQ(deux.pt(id)->fait, 0);
        EXPECT_EQ(deux.pt(id)->pt_prec_explo, deux.pt(id));
    }
}

TEST(Boucles, SumsAreSixtyFourBit) {
    const int grand = 2000000000;
    Reseau r = Reseau::simple(3, {{1, 2}, {2, 3}, {3, 1}}, {grand, grand, 1}, {grand, grand, grand});
    r.graphe->cherche_boucle();
    r.graphe->determine_boucle_principale();
    EXPECT_EQ(r.graphe->lis_boucl_nb_points_sup[1], 2LL * grand + 1);
    EXPECT_EQ(r.graphe->lis_boucl_somme_tailles[1], 3LL * grand);
    EXPECT_EQ(r.graphe->num_boucle_principale, 1);
}

TEST(BouclesDump, Summary) {
    Reseau r = Reseau::simple(7, triangles_joints, {0, 0, 0, 2, 0, 1}, {1, 2, 3, 4, 5, 6, 7});
    r.graphe->cherche_boucle();
    r.graphe->determine_boucle_principale();
    EXPECT_EQ(capture([&](FILE* f) { r.graphe->affiche_boucle(f); }),
              "\nil y a 2 boucle(s)."
              "\nhors boucle : 1 points / 2 points sup / somme des tailles = 4"
              "\nboucle n\xb0 1 : id = 1 / 3 points / 0 points sup / somme des tailles = 6"
              "\nboucle n\xb0 2 : id = 2 / 3 points / 1 points sup / somme des tailles = 18"
              "\nboucle principale : num = 2 / id = 2");

    Reseau lien = Reseau::simple(2, {{1, 2}}, {}, {-5, 3});
    lien.graphe->cherche_boucle();
    lien.graphe->determine_boucle_principale();
    EXPECT_EQ(capture([&](FILE* f) { lien.graphe->affiche_boucle(f); }),
              "\nil y a 0 boucle(s).\nhors boucle : 2 points / 0 points sup / somme des tailles = -2"
              "\nboucle principale : num = 0 / id = 0");
}

// ---- securing ----

struct Securite {
    int id;
    int rattach;
    bool rattache;
    long long nb, sup, taille;
};

void attend_securite(const Reseau& r, const std::vector<Securite>& attendu, const char* nom) {
    for (const Securite& s : attendu) {
        const Point_graphe* p = r.pt(s.id);
        EXPECT_EQ(p->id_ar_rattach, s.rattach) << nom << " point " << s.id;
        EXPECT_EQ(p->rattache, s.rattache) << nom << " point " << s.id;
        EXPECT_EQ(p->nb_somm_secu, s.nb) << nom << " point " << s.id;
        EXPECT_EQ(p->nb_somm_sup_secu, s.sup) << nom << " point " << s.id;
        EXPECT_EQ(p->som_tail_secu, s.taille) << nom << " point " << s.id;
    }
}

TEST(Securisation, ChainHangsOffItsOnePointLoop) {
    Reseau r = Reseau::simple(4, {{1, 2}, {2, 3}, {3, 4}}, {0, 0, 0, 2}, {10, 20, 30, 40});
    r.graphe->cherche_boucle();
    r.graphe->analyse_pre_bouclage();
    attend_securite(r,
                    {{1, 1, true, 1, 0, 10},
                     {2, 0, false, 0, 0, 0},
                     {3, 3, true, 1, 0, 30},
                     {4, 3, true, 2, 2, 70}},
                    "chain");
}

TEST(Securisation, BranchThroughASecondaryLoop) {
    Reseau r = Reseau::simple(7, {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 4}, {6, 7}}, {},
                              {10, 10, 10, 1, 1, 1, 1});
    r.graphe->cherche_boucle();
    r.graphe->analyse_pre_bouclage();
    attend_securite(r,
                    {{1, 0, false, 0, 0, 0},
                     {2, 0, false, 0, 0, 0},
                     {3, 0, false, 0, 0, 0},
                     {4, 4, true, 3, 0, 3},
                     {5, 4, true, 3, 0, 3},
                     {6, 4, true, 3, 0, 3},
                     {7, 4, true, 4, 0, 4}},
                    "secondary loop");
}

TEST(Securisation, EveryPointOnTheMainLoopOrNoMainLoop) {
    Reseau t = Reseau::simple(3, {{1, 2}, {2, 3}, {3, 1}});
    t.graphe->cherche_boucle();
    t.graphe->analyse_pre_bouclage();
    attend_securite(t, {{1, 0, false, 0, 0, 0}, {2, 0, false, 0, 0, 0}, {3, 0, false, 0, 0, 0}},
                    "triangle");
    Reseau lien = Reseau::simple(2, {{1, 2}});
    lien.graphe->cherche_boucle();
    lien.graphe->analyse_pre_bouclage();
    attend_securite(lien, {{1, 0, false, 0, 0, 0}, {2, 0, false, 0, 0, 0}}, "single link");
}

// A branch whose first point has identifier 0 stores attachment 0, like the main loop, but is
// known to be reached: the candidates can still tell the two apart.
TEST(Securisation, BranchOfIdentifierZeroIsStillReached) {
    Reseau r(std::vector<int>{5, 6, 0, 8}, {0, 0, 0, 0}, {1, 1, 1, 1}, {{5, 6}, {6, 0}, {0, 8}});
    r.graphe->cherche_boucle();
    r.graphe->analyse_pre_bouclage();
    attend_securite(r,
                    {{6, 0, false, 0, 0, 0},
                     {5, 5, true, 1, 0, 1},
                     {0, 0, true, 1, 0, 1},
                     {8, 0, true, 2, 0, 2}},
                    "branch 0");
}

TEST(Securisation, Neighbours) {
    std::vector<std::pair<int, int>> etoile;
    for (int i = 2; i <= 41; ++i) etoile.push_back({1, i});  // more cells than a short scan
    etoile.push_back({2, 3});
    Reseau r = Reseau::simple(42, etoile);
    Graphe& g = *r.graphe;
    EXPECT_TRUE(g.voisins(r.pt(1), r.pt(40)));
    EXPECT_TRUE(g.voisins(r.pt(40), r.pt(1)));
    EXPECT_TRUE(g.voisins(r.pt(2), r.pt(3)));
    EXPECT_FALSE(g.voisins(r.pt(3), r.pt(4)));
    EXPECT_FALSE(g.voisins(r.pt(1), r.pt(1)));
    // A point added without links has no neighbour cell; a later link is seen.
    Point_graphe* seul = g.ajout_pt_graphe(r.som->cherche_sommet(42), 0);
    EXPECT_FALSE(g.voisins(seul, r.pt(1)));
    EXPECT_FALSE(g.voisins(r.pt(1), seul));
    Arete a(1, 42, 1.0, r.som.get());
    g.ajout_arete(&a, 0);
    EXPECT_TRUE(g.voisins(r.pt(1), seul));
    EXPECT_TRUE(g.voisins(seul, r.pt(1)));
}

TEST(Securisation, DeepChainNeedsNoCallStack) {
    const int n = 200000;
    Liens chaine;
    for (int i = 1; i < n; ++i) chaine.push_back({i, i + 1});
    chaine.push_back({n, 1});
    chaine.push_back({n - 1, n + 1});
    std::vector<int> taille(static_cast<std::size_t>(n) + 1, 1);
    Reseau r = Reseau::simple(n + 1, chaine, {}, taille);
    r.graphe->cherche_boucle();
    r.graphe->analyse_pre_bouclage();
    EXPECT_EQ(r.graphe->nb_boucles, 1);
    EXPECT_EQ(r.graphe->lis_boucl_nb_points[1], n);
    EXPECT_EQ(r.pt(n + 1)->nb_somm_secu, 1);

    // A bare chain: the one-point main loop is point 2, and the far end carries the whole branch.
    Liens nu(chaine.begin(), chaine.end() - 2);
    Reseau c = Reseau::simple(n, nu);
    c.graphe->cherche_boucle();
    c.graphe->analyse_pre_bouclage();
    EXPECT_EQ(c.pt(n)->nb_somm_secu, n - 2);
    EXPECT_EQ(c.pt(n)->id_ar_rattach, 3);
}

// ---- the fast forms against the plain ones ----

// The exploration as the plain recursion, closing loops with the plain mise_a_jour_bouclage: a
// neighbour closes a loop while its exploration has not returned (a self-link while fait is 1).
void explore_simplement(Graphe& g, Point_graphe* pt, std::vector<const Point_graphe*>& chemin) {
    pt->fait = 1;
    chemin.push_back(pt);
    for (Elt_sommet* e = pt->list_voisins->first; e; e = e->suiv) {
        Point_graphe* v = g.cherche_pt_graphe(e->som->id);
        if (v->fait == 0) {
            v->pt_prec_explo = pt;
            explore_simplement(g, v, chemin);
        }
        const bool ouvert = v == pt ? v->fait == 1 : std::find(chemin.begin(), chemin.end(), v) != chemin.end();
        if (ouvert && v->som->id != pt->pt_prec_explo->som->id && pt->som->id != v->pt_prec_explo->som->id)
            g.mise_a_jour_bouclage(v, pt);
    }
    chemin.pop_back();
}

Liens liens_au_hasard(netstage::test::Rng& rng, int n) {
    Liens liens;
    const int m = rng.range(1, 3 * n);
    for (int k = 0; k < m; ++k) {
        // Mostly links to a nearby point (deep trees, long cycles), some repeats and self-links.
        if (rng.chance(1, 10) && !liens.empty()) {
            liens.push_back(liens[static_cast<std::size_t>(rng.range(0, static_cast<int>(liens.size()) - 1))]);
            continue;
        }
        const int a = rng.range(1, n);
        const int b = rng.chance(1, 2) ? rng.range(std::max(1, a - 2), a) : rng.range(1, n);
        liens.push_back({a, b});
    }
    return liens;
}

TEST(BouclesRapides, SameLoopsAsThePlainClosingWalk) {
    netstage::test::Rng rng(20261222);
    for (int cas = 0; cas < 4000; ++cas) {
        const int n = rng.range(2, 14);
        const Liens liens = liens_au_hasard(rng, n);
        std::vector<int> sup;
        for (int i = 0; i < n; ++i) sup.push_back(rng.chance(1, 5) ? 1 : 0);
        const int param1 = rng.range(0, 1);
        Reseau rapide = Reseau::simple(n, liens, sup, {}, param1);
        Reseau simple = Reseau::simple(n, liens, sup, {}, param1);
        rapide.graphe->cherche_boucle();
        std::vector<const Point_graphe*> chemin;
        explore_simplement(*simple.graphe, simple.graphe->first->pt_graphe, chemin);
        ASSERT_EQ(rapide.graphe->increm_boucle, simple.graphe->increm_boucle) << cas;
        for (Elt_pt_graphe *a = rapide.graphe->first, *b = simple.graphe->first; a;
             a = a->suiv, b = b->suiv) {
            ASSERT_EQ(a->pt_graphe->id_boucle, b->pt_graphe->id_boucle) << cas;
            ASSERT_EQ(a->pt_graphe->fait, b->pt_graphe->fait) << cas;
            ASSERT_EQ(a->pt_graphe->pt_prec_explo->som->id, b->pt_graphe->pt_prec_explo->som->id) << cas;
        }
    }
}

// The loops as the two-edge-connected pieces of the links, computed the slow way: in the part of
// the graph reached from the first point, a link between two points is a bridge when no other path
// joins them once every copy of it is taken away; the pieces are what the other links join. A piece
// of two points or more is a loop, a single point only when it has a self-link and is not the
// first point. Returns, per point in order of first appearance, its piece or -1 when on no loop.
std::vector<int> pieces_attendues(const Liens& liens) {
    std::vector<int> ids;
    const auto rang = [&ids](int id) {
        const auto it = std::find(ids.begin(), ids.end(), id);
        return static_cast<int>(it - ids.begin());
    };
    for (auto [a, b] : liens)
        for (int id : {a, b})
            if (rang(id) == static_cast<int>(ids.size())) ids.push_back(id);
    const int n = static_cast<int>(ids.size());
    std::vector<std::pair<int, int>> paires;  // distinct pairs of two points
    std::vector<bool> boucle_seule(n, false);
    for (auto [a, b] : liens) {
        const int ra = rang(a), rb = rang(b);
        if (ra == rb) {
            boucle_seule[ra] = ra != 0;
            continue;
        }
        const std::pair<int, int> p{std::min(ra, rb), std::max(ra, rb)};
        if (std::find(paires.begin(), paires.end(), p) == paires.end()) paires.push_back(p);
    }
    const auto joints = [&](int sans, int de, int vers) {
        netstage::UnionFind uf(n);
        for (int k = 0; k < static_cast<int>(paires.size()); ++k)
            if (k != sans) uf.unite(paires[k].first, paires[k].second);
        return uf.same(de, vers);
    };
    netstage::UnionFind pieces(n);
    for (int k = 0; k < static_cast<int>(paires.size()); ++k)
        if (joints(k, paires[k].first, paires[k].second)) pieces.unite(paires[k].first, paires[k].second);
    std::vector<int> attendu(n, -1);
    for (int r = 0; r < n; ++r) {
        const int p = pieces.find(r);
        if (!joints(-1, 0, r)) continue;  // not reached from the first point
        if (pieces.size_of_root(p) >= 2 || boucle_seule[r]) attendu[r] = p;
    }
    return attendu;
}

// Same partition: points on no loop (0, or -1 for the pieces) alike, and two points share a loop
// number exactly when they share a piece.
bool meme_partition(const std::vector<int>& boucles, const std::vector<int>& pieces) {
    if (boucles.size() != pieces.size()) return false;
    for (std::size_t a = 0; a < boucles.size(); ++a) {
        if ((boucles[a] == 0) != (pieces[a] < 0)) return false;
        for (std::size_t b = 0; b < a; ++b)
            if (boucles[a] != 0 && boucles[b] != 0 && (boucles[a] == boucles[b]) != (pieces[a] == pieces[b]))
                return false;
    }
    return true;
}

// On random multigraphs (repeated links, self-links, parts not reached from the first point), the
// loops the exploration finds are exactly the two-edge-connected pieces, in the library and in the
// literal model alike; the rule it replaced is shown to miss them.
TEST(BouclesPieces, LoopsAreTheTwoEdgeConnectedPieces) {
    netstage::test::Rng rng(424242);
    int ecarts_ancienne_regle = 0;
    for (int cas = 0; cas < 3000; ++cas) {
        const int n = rng.range(2, 14);
        const Liens liens = liens_au_hasard(rng, n);
        const std::vector<int> attendu = pieces_attendues(liens);
        Reseau r = Reseau::simple(n, liens);
        r.graphe->cherche_boucle();
        std::vector<int> boucles;
        for (int id : r.ordre()) boucles.push_back(r.pt(id)->id_boucle);
        ASSERT_TRUE(meme_partition(boucles, attendu)) << "library, case " << cas;
        ASSERT_TRUE(meme_partition(ref2::boucles_explorees(liens), attendu)) << "literal model, case " << cas;
        ref2::Decisions ancienne;
        ancienne.fermeture_sur_chemin = false;
        ecarts_ancienne_regle += !meme_partition(ref2::boucles_explorees(liens, ancienne), attendu);
    }
    std::printf("closing on a neighbour in state 1 gives other loops on %d of 3000 multigraphs\n",
                ecarts_ancienne_regle);
    EXPECT_GE(ecarts_ancienne_regle, 30);
}

// Adding a link whose ends have points and starting the state afresh gives the graph that a build
// from the enlarged link list gives: the same dump after loops and securing.
TEST(BouclesRapides, RebuildInPlaceEqualsAFreshBuild) {
    netstage::test::Rng rng(7);
    for (int cas = 0; cas < 1000; ++cas) {
        const int n = rng.range(3, 12);
        Liens liens = liens_au_hasard(rng, n);
        std::vector<int> sup, taille;
        for (int i = 0; i < n; ++i) {
            sup.push_back(rng.range(0, 2));
            taille.push_back(rng.range(0, 5));
        }
        const int param1 = rng.range(0, 2);
        Reseau sur_place = Reseau::simple(n, liens, sup, taille, param1);
        sur_place.graphe->cherche_boucle();
        sur_place.graphe->analyse_pre_bouclage();
        const std::vector<int> ordre = sur_place.ordre();
        const int a = ordre[static_cast<std::size_t>(rng.range(0, static_cast<int>(ordre.size()) - 1))];
        const int b = ordre[static_cast<std::size_t>(rng.range(0, static_cast<int>(ordre.size()) - 1))];
        sur_place.ar->ajout_arete(a, b, 1.0, sur_place.som.get());
        sur_place.graphe->ajout_arete(sur_place.ar->last->art, param1);
        sur_place.graphe->reinitialise(param1);
        liens.push_back({a, b});
        Reseau neuf = Reseau::simple(n, liens, sup, taille, param1);
        for (Reseau* r : {&sur_place, &neuf}) {
            r->graphe->cherche_boucle();
            r->graphe->analyse_pre_bouclage();
        }
        const auto dump = [](Reseau& r) {
            return capture([&](FILE* f) {
                r.graphe->affiche(f);
                r.graphe->affiche_boucle(f);
            });
        };
        ASSERT_EQ(dump(sur_place), dump(neuf)) << cas;
    }
}

// The analysis kept in the graph's arrays (reprend_analyse_en_place) against reprend_analyse, over
// links added one at a time: the same stop test, loop counts and candidate before the points are
// written, the same dump once they are, and the same result of an operation that starts from the
// points (which writes them first).
TEST(BouclesRapides, AnalysisInTheArraysIsTheWrittenOne) {
    netstage::test::Rng rng(31);
    for (int cas = 0; cas < 1500; ++cas) {
        const int n = rng.range(3, 12);
        const Liens liens = liens_au_hasard(rng, n);
        std::vector<int> sup, taille;
        for (int i = 0; i < n; ++i) {
            sup.push_back(rng.range(-1, 2));
            taille.push_back(rng.range(-1, 5));
        }
        const int param1 = rng.range(0, 2);
        std::vector<int> p(NETSTAGE2_PARAM_COUNT, 0);
        p[NETSTAGE2_STOP_POINTS] = 1;
        p[NETSTAGE2_STOP_POINTS_PCT] = rng.range(0, 100);
        p[NETSTAGE2_STOP_SUP] = rng.range(0, 1);
        p[NETSTAGE2_STOP_SUP_PCT] = rng.range(0, 100);
        p[NETSTAGE2_LARGE_SIZE] = rng.range(0, 4);
        p[NETSTAGE2_SCORE_POINTS] = rng.range(0, 1);
        p[NETSTAGE2_PER_WEIGHT] = rng.range(0, 1);
        Reseau ecrit = Reseau::simple(n, liens, sup, taille, param1);
        Reseau en_place = Reseau::simple(n, liens, sup, taille, param1);
        std::vector<int> a1, a2;
        std::vector<double> w;
        for (int k = rng.range(0, 2 * n); k > 0; --k) {
            a1.push_back(rng.range(1, n));
            a2.push_back(rng.range(1, n));
            w.push_back(rng.range(0, 3));
        }
        const int nb = static_cast<int>(a1.size());
        List_aretes_bis l_ecrit(a1.data(), a2.data(), w.data(), nb, ecrit.som.get(), ecrit.graphe.get(), 0);
        List_aretes_bis l_en_place(a1.data(), a2.data(), w.data(), nb, en_place.som.get(),
                                   en_place.graphe.get(), 0);
        Choix_candidat c_ecrit(l_ecrit, ecrit.graphe.get());
        Choix_candidat c_en_place(l_en_place, en_place.graphe.get());
        for (Reseau* r : {&ecrit, &en_place}) {
            r->graphe->cherche_boucle();
            r->graphe->analyse_pre_bouclage();
        }
        const auto dump = [](Reseau& r) {
            return capture([&](FILE* f) {
                r.graphe->affiche(f);
                r.graphe->affiche_boucle(f);
            });
        };
        // Links added between two points, as the looping adds them, each followed by the analysis.
        const std::vector<int> ordre = ecrit.ordre();
        for (int tour = rng.range(1, 3); tour > 0; --tour) {
            const int a = ordre[static_cast<std::size_t>(rng.range(0, static_cast<int>(ordre.size()) - 1))];
            const int b = ordre[static_cast<std::size_t>(rng.range(0, static_cast<int>(ordre.size()) - 1))];
            for (Reseau* r : {&ecrit, &en_place}) {
                r->ar->ajout_arete(a, b, 1.0, r->som.get());
                r->graphe->ajout_arete(r->ar->last->art, param1);
            }
            ecrit.graphe->reprend_analyse(param1);
            en_place.graphe->reprend_analyse_en_place(param1);
            ASSERT_EQ(ecrit.graphe->continue_bouclage(p.data()), en_place.graphe->continue_bouclage(p.data()))
                << cas;
            ASSERT_EQ(ecrit.graphe->nb_boucles, en_place.graphe->nb_boucles) << cas;
            ASSERT_EQ(ecrit.graphe->num_boucle_principale, en_place.graphe->num_boucle_principale) << cas;
            const Arete_bis* m1 = c_ecrit.meilleur(p.data());
            const Arete_bis* m2 = c_en_place.meilleur(p.data());
            ASSERT_EQ(m1 == nullptr, m2 == nullptr) << cas;
            if (m1) {
                ASSERT_EQ(m1->pt1->rang, m2->pt1->rang) << cas;
                ASSERT_EQ(m1->pt2->rang, m2->pt2->rang) << cas;
            }
            if (rng.chance(1, 3)) {
                en_place.graphe->ecrit_points();
                ASSERT_EQ(dump(ecrit), dump(en_place)) << cas;
            }
        }
        // An operation that starts from the points.
        for (Reseau* r : {&ecrit, &en_place}) r->graphe->analyse_pre_bouclage();
        ASSERT_EQ(dump(ecrit), dump(en_place)) << cas;
    }
}

}  // namespace
