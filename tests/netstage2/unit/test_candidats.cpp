// Candidate links: availability and gains from the securing analysis, scores, their order (ties,
// NaN and infinities), the best available candidate, the dump, and the stop test.
#include <gtest/gtest.h>

#include <netstage/netstage2.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "outils.h"
#include "rng.h"

namespace {

using namespace netstage2;
using netstage2::test::capture;
using netstage2::test::Reseau;
using Liens = std::vector<std::pair<int, int>>;

// The table with only the score entries set: by points (1) or taille, per unit of weight (1).
int params(int score_points, int per_weight, std::vector<int>& t) {
    t.assign(NETSTAGE2_PARAM_COUNT, 0);
    t[NETSTAGE2_SCORE_POINTS] = score_points;
    t[NETSTAGE2_PER_WEIGHT] = per_weight;
    return 0;
}

// The chain 1-2-3-4 (taille 10, 20, 30, 40; point 2 is the one-point main loop) with available
// links (1,4), (1,3), (2,4), (1,2), (4,3).
struct Chaine {
    Reseau r = Reseau::simple(4, {{1, 2}, {2, 3}, {3, 4}}, {}, {10, 20, 30, 40});
    std::vector<int> a1{1, 1, 2, 1, 4}, a2{4, 3, 4, 2, 3};
    std::vector<double> poids{4.0, 1.0, 2.0, 1.0, 1.0};
    List_aretes_bis liste{a1.data(), a2.data(), poids.data(), 5, r.som.get(), r.graphe.get(), 0};

    Chaine() {
        r.graphe->cherche_boucle();
        r.graphe->analyse_pre_bouclage();
        liste.mise_a_jour_bouclage(r.graphe.get());
    }
    std::vector<std::pair<int, int>> ordre() const {
        std::vector<std::pair<int, int>> v;
        for (Elt_arete_bis* e = liste.first; e; e = e->suiv)
            v.push_back({e->art_bis->pt1->som->id, e->art_bis->pt2->som->id});
        return v;
    }
};

TEST(Candidats, AvailabilityAndGainsOnTheChain) {
    Chaine c;
    struct Attendu {
        int ok;
        long long nb, sup, taille;
    };
    const Attendu attendu[] = {{1, 3, 0, 80}, {1, 2, 0, 40}, {1, 2, 0, 70}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    int i = 0;
    for (Elt_arete_bis* e = c.liste.first; e; e = e->suiv, ++i) {
        const Arete_bis& a = *e->art_bis;
        EXPECT_EQ(a.ok, attendu[i].ok) << i;
        EXPECT_EQ(a.nb_somm_secu, attendu[i].nb) << i;
        EXPECT_EQ(a.nb_somm_sup_secu, attendu[i].sup) << i;
        EXPECT_EQ(a.som_tail_secu, attendu[i].taille) << i;
    }
    EXPECT_TRUE(c.liste.reste_aretes_disp());
    EXPECT_EQ(capture([&](FILE* f) { c.liste.affiche(f); }),
              "\nil y a 5 arete(s)."
              "\n        id1 - id2       nb_somm_secu / nb_somm_sup_secu / som_tail_secu   "
              "\narete : 1 - 4       3  /  0  /  80"
              "\narete : 1 - 3       2  /  0  /  40"
              "\narete : 2 - 4       2  /  0  /  70");
}

TEST(Candidats, ScoresAndOrder) {
    using Ordre = std::vector<std::pair<int, int>>;
    struct Cas {
        int score_points, per_weight;
        Ordre ordre;
    };
    const Cas cas[] = {
        {1, 0, {{1, 2}, {4, 3}, {1, 3}, {2, 4}, {1, 4}}},  // 3, 2, 2, 0, 0: ties keep their order
        {0, 0, {{1, 2}, {4, 3}, {1, 3}, {2, 4}, {1, 4}}},  // 80, 40, 70, 0, 0
        {2, 0, {{1, 2}, {4, 3}, {1, 3}, {2, 4}, {1, 4}}},  // any value but 1 scores by taille
        {1, 1, {{1, 2}, {4, 3}, {1, 4}, {2, 4}, {1, 3}}},  // 0.75, 2.0, 1.0, 0, 0
    };
    for (const Cas& k : cas) {
        Chaine c;
        std::vector<int> p;
        params(k.score_points, k.per_weight, p);
        Choix_candidat choix(c.liste, c.r.graphe.get());
        const Arete_bis* meilleur = choix.meilleur(p.data());
        c.liste.trier(p.data());
        EXPECT_EQ(c.ordre(), k.ordre) << k.score_points << " " << k.per_weight;
        EXPECT_EQ(meilleur, c.liste.last->art_bis);
    }
    Chaine c;
    std::vector<int> p;
    params(0, 0, p);
    c.liste.trier(p.data());
    EXPECT_EQ(c.liste.last->art_bis->truc, 80.0);
}

TEST(Candidats, AfterTheClosingLinkNothingIsAvailable) {
    Reseau r = Reseau::simple(4, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}, {}, {10, 20, 30, 40});
    const int a1[] = {1, 1, 2, 1, 4}, a2[] = {4, 3, 4, 2, 3};
    const double poids[] = {4, 1, 2, 1, 1};
    List_aretes_bis l(a1, a2, poids, 5, r.som.get(), r.graphe.get(), 0);
    r.graphe->cherche_boucle();
    r.graphe->analyse_pre_bouclage();
    l.mise_a_jour_bouclage(r.graphe.get());
    EXPECT_FALSE(l.reste_aretes_disp());
    std::vector<int> p;
    params(1, 0, p);
    EXPECT_EQ(Choix_candidat(l, r.graphe.get()).meilleur(p.data()), nullptr);
    for (Elt_pt_graphe* e = r.graphe->first; e; e = e->suiv) EXPECT_EQ(e->pt_graphe->id_ar_rattach, 0);
}

// A list of candidates with given scores (gain over a weight of 1, or over a weight of 0 for the
// infinities and NaN); returns the input positions in sorted order.
std::vector<int> ordre_des_scores(const std::vector<double>& scores) {
    Reseau r = Reseau::simple(2, {{1, 2}});
    List_aretes_bis l;
    std::vector<Arete_bis*> entree;
    for (double s : scores) {
        l.ajout_arete(1, 2, 1.0, r.graphe.get());
        Arete_bis* a = l.last->art_bis;
        if (std::isnan(s)) {
            a->poids = 0.0;
        } else if (std::isinf(s)) {
            a->poids = 0.0;
            a->nb_somm_secu = s > 0 ? 1 : -1;
        } else {
            a->nb_somm_secu = static_cast<long long>(s);
        }
        entree.push_back(a);
    }
    std::vector<int> p;
    params(1, 1, p);
    l.trier(p.data());
    std::vector<int> ordre;
    for (Elt_arete_bis* e = l.first; e; e = e->suiv) {
        for (std::size_t i = 0; i < entree.size(); ++i)
            if (entree[i] == e->art_bis) ordre.push_back(static_cast<int>(i));
        if (e->suiv) {
            EXPECT_EQ(e->suiv->prec, e);
        }
    }
    if (l.first) {
        EXPECT_EQ(l.first->prec, nullptr);
        EXPECT_EQ(l.last->suiv, nullptr);
    }
    return ordre;
}

TEST(Candidats, SortSmallCases) {
    EXPECT_EQ(ordre_des_scores({}), (std::vector<int>{}));
    EXPECT_EQ(ordre_des_scores({4}), (std::vector<int>{0}));
    EXPECT_EQ(ordre_des_scores({5, 5}), (std::vector<int>{0, 1}));
    EXPECT_EQ(ordre_des_scores({5, 3}), (std::vector<int>{1, 0}));
    EXPECT_EQ(ordre_des_scores({1, 5, 6, 3}), (std::vector<int>{0, 3, 1, 2}));
}

// NaN below every number, +inf above every finite score, equal scores (NaNs too) in list order.
TEST(Candidats, NaNRanksBelowEveryNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ordre_des_scores({1, nan, 5, inf, 0, nan, -inf, 3}),
              (std::vector<int>{1, 5, 6, 4, 0, 7, 2, 3}));
    EXPECT_EQ(ordre_des_scores({nan, 2, nan, 1}), (std::vector<int>{0, 2, 3, 1}));
}

// The looping as written, one fresh candidate list per added link (update, sort, walk back from
// the end to the first available candidate), against Choix_candidat kept over the links added: the
// same candidate each time, on random graphs with repeated links, self-links, unknown ends, zero
// and negative weights.
TEST(Candidats, ChoiceKeptAcrossLinksIsWhatTheSortLeavesLast) {
    netstage::test::Rng rng(99);
    const double poids_possibles[] = {0.0, 1.0, 2.0, -1.0, 0.5, -0.0, 3.0};
    for (int cas = 0; cas < 1500; ++cas) {
        const int n = rng.range(3, 10);
        Liens liens;
        for (int i = 2; i <= n; ++i) liens.push_back({i, rng.range(1, i - 1)});  // a tree
        if (rng.chance(1, 3)) liens.push_back({rng.range(1, n), rng.range(1, n)});
        std::vector<int> sup, taille;
        for (int i = 0; i <= n; ++i) {
            sup.push_back(rng.range(0, 1));
            taille.push_back(rng.range(-1, 4));
        }
        const int param1 = rng.range(0, 1);
        std::vector<int> p;
        params(rng.range(0, 1), rng.range(0, 1), p);
        // Vertex n+1 has no point: candidates to it are never available.
        Reseau r = Reseau::simple(n + 1, liens, sup, taille, param1);
        std::vector<int> a1, a2;
        std::vector<double> w;
        for (int k = rng.range(0, 3 * n); k > 0; --k) {
            a1.push_back(rng.range(1, n + 1));
            a2.push_back(rng.range(1, n + 1));
            w.push_back(poids_possibles[rng.range(0, 6)]);
        }
        const int nb = static_cast<int>(a1.size());
        List_aretes_bis garde(a1.data(), a2.data(), w.data(), nb, r.som.get(), r.graphe.get(), 0);
        r.graphe->cherche_boucle();
        r.graphe->analyse_pre_bouclage();
        Choix_candidat choix(garde, r.graphe.get());
        for (int tour = 0; tour <= nb; ++tour) {
            List_aretes_bis neuve(a1.data(), a2.data(), w.data(), nb, r.som.get(), r.graphe.get(), 0);
            neuve.mise_a_jour_bouclage(r.graphe.get());
            neuve.trier(p.data());
            const Arete_bis* attendu = nullptr;
            for (Elt_arete_bis* e = neuve.last; e && !attendu; e = e->prec)
                if (e->art_bis->ok == 1) attendu = e->art_bis;
            Arete_bis* trouve = choix.meilleur(p.data());
            ASSERT_EQ(attendu == nullptr, trouve == nullptr) << cas << " " << tour;
            if (!attendu) break;
            // Same link: same ends and weight (bit for bit), and of repeated links the same one.
            ASSERT_EQ(attendu->pt1, trouve->pt1) << cas << " " << tour;
            ASSERT_EQ(attendu->pt2, trouve->pt2) << cas << " " << tour;
            ASSERT_EQ(std::memcmp(&attendu->poids, &trouve->poids, sizeof(double)), 0) << cas;
            r.ar->ajout_arete(trouve->pt1->som->id, trouve->pt2->som->id, trouve->poids, r.som.get());
            r.graphe->ajout_arete(r.ar->last->art, param1);
            r.graphe->reinitialise(param1);
            choix.lien_ajoute(trouve);
            r.graphe->cherche_boucle();
            r.graphe->analyse_pre_bouclage();
        }
    }
}

// An end without a point in the graph: the lookup answers the last point, but the candidate is
// never available. It stays in the list and is scored.
TEST(Candidats, EndWithoutAPointIsNeverAvailable) {
    Reseau r = Reseau::simple(9, {{1, 2}, {2, 3}, {3, 4}}, {}, {10, 20, 30, 40});
    const int a1[] = {1, 9}, a2[] = {9, 1};
    const double poids[] = {1.0, 1.0};
    List_aretes_bis l(a1, a2, poids, 2, r.som.get(), r.graphe.get(), 0);
    ASSERT_EQ(l.nb_aretes_bis, 2);
    EXPECT_EQ(l.first->art_bis->pt2, r.pt(4));  // what the lookup gives
    r.graphe->cherche_boucle();
    r.graphe->analyse_pre_bouclage();
    l.mise_a_jour_bouclage(r.graphe.get());
    std::vector<int> p;
    params(1, 0, p);
    l.trier(p.data());
    for (Elt_arete_bis* e = l.first; e; e = e->suiv) {
        EXPECT_EQ(e->art_bis->ok, 0);
        EXPECT_EQ(e->art_bis->nb_somm_secu, 0);
        EXPECT_EQ(e->art_bis->truc, 0.0);
    }
    EXPECT_FALSE(l.reste_aretes_disp());
}

// Attachment 0 of a reached branch differs from the main loop's: a link from the main loop to it
// is available.
TEST(Candidats, BranchOfIdentifierZeroCanBeSecured) {
    Reseau r(std::vector<int>{5, 6, 0, 8}, {0, 0, 0, 0}, {1, 1, 1, 1}, {{5, 6}, {6, 0}, {0, 8}});
    const int a1[] = {6, 8}, a2[] = {8, 0};
    const double poids[] = {1.0, 1.0};
    List_aretes_bis l(a1, a2, poids, 2, r.som.get(), r.graphe.get(), 0);
    r.graphe->cherche_boucle();
    r.graphe->analyse_pre_bouclage();
    l.mise_a_jour_bouclage(r.graphe.get());
    EXPECT_EQ(l.first->art_bis->ok, 1);
    EXPECT_EQ(l.first->art_bis->nb_somm_secu, 2);
    EXPECT_EQ(l.last->art_bis->ok, 0);  // both ends on branch 0
}

TEST(Candidats, EmptyList) {
    Reseau r = Reseau::simple(3, {{1, 2}, {2, 3}});
    const int a1[] = {7}, a2[] = {1};
    const double poids[] = {1.0};
    List_aretes_bis l(a1, a2, poids, 1, r.som.get(), r.graphe.get(), 0);  // 7 is not a vertex
    EXPECT_EQ(l.nb_aretes_bis, 0);
    std::vector<int> p;
    params(1, 0, p);
    l.mise_a_jour_bouclage(r.graphe.get());
    l.trier(p.data());
    EXPECT_FALSE(l.reste_aretes_disp());
    EXPECT_EQ(l.first, nullptr);
    EXPECT_EQ(capture([&](FILE* f) { l.affiche(f); }),
              "\nil y a 0 arete(s)."
              "\n        id1 - id2       nb_somm_secu / nb_somm_sup_secu / som_tail_secu   ");
}

// ---- stop test ----

TEST(ContinueBouclage, SharesAgainstThresholds) {
    // The chain: point 2 alone is secured (its one-point loop), 1 of 4 points, taille 20 of 100.
    Reseau r = Reseau::simple(4, {{1, 2}, {2, 3}, {3, 4}}, {}, {10, 20, 30, 40});
    r.graphe->cherche_boucle();
    r.graphe->analyse_pre_bouclage();
    struct Cas {
        std::vector<std::pair<int, int>> entrees;  // (entry, value)
        bool continue_;
    };
    enum : int {
        POINTS = NETSTAGE2_STOP_POINTS, POINTS_PCT = NETSTAGE2_STOP_POINTS_PCT,
        SUP = NETSTAGE2_STOP_SUP, SUP_PCT = NETSTAGE2_STOP_SUP_PCT,
        LARGE = NETSTAGE2_STOP_LARGE, LARGE_PCT = NETSTAGE2_STOP_LARGE_PCT,
        LARGE_SIZE = NETSTAGE2_LARGE_SIZE,
        TAILLE = NETSTAGE2_STOP_TAILLE, TAILLE_PCT = NETSTAGE2_STOP_TAILLE_PCT,
    };
    const Cas cas[] = {
        {{}, true},
        {{{POINTS, 1}, {POINTS_PCT, 25}}, false},  // 1/4 is not below 0.25
        {{{POINTS, 1}, {POINTS_PCT, 26}}, true},
        {{{POINTS, 1}, {POINTS_PCT, 0}}, false},
        {{{POINTS, 2}, {POINTS_PCT, 0}}, true},    // a switch is on only at 1
        {{{POINTS, 1}, {POINTS_PCT, 100}}, true},
        {{{SUP, 1}, {SUP_PCT, 100}}, false},  // no sup point: 0/0
        {{{LARGE, 1}, {LARGE_PCT, 50}, {LARGE_SIZE, 35}}, true},   // one large point, not secured
        {{{LARGE, 1}, {LARGE_PCT, 50}, {LARGE_SIZE, 41}}, false},  // no large point
        {{{LARGE, 1}, {LARGE_PCT, 33}, {LARGE_SIZE, 20}}, false},  // 1 of 3 large (20, 30, 40)
        {{{LARGE, 1}, {LARGE_PCT, 34}, {LARGE_SIZE, 20}}, true},
        {{{TAILLE, 1}, {TAILLE_PCT, 20}}, false},         // taille 20/100
        {{{TAILLE, 1}, {TAILLE_PCT, 21}}, true},
        // Any one scenario reached stops.
        {{{POINTS, 1}, {POINTS_PCT, 26}, {TAILLE, 1}, {TAILLE_PCT, 20}}, false},
    };
    for (const Cas& c : cas) {
        std::vector<int> p(NETSTAGE2_PARAM_COUNT, 0);
        for (auto [k, v] : c.entrees) p[static_cast<std::size_t>(k)] = v;
        EXPECT_EQ(r.graphe->continue_bouclage(p.data()), c.continue_) << c.entrees.size();
    }
}

}  // namespace
