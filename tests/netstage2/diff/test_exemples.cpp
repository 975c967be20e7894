// Worked examples of Bouclage: small networks whose rows follow by hand from the looping rules.
//
// Every example runs through the shared library and through the literal model, and the whole output
// arrays are compared: the rows written and the rows after them, which must keep the host's values.
// The examples that show a mended fault also state the rows of the unmended rule and check that the
// literal model, with that one rule switched back, gives them: the fixture then really shows the
// fault.
#include <netstage/netstage2.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reference.h"
#include "appel.h"

namespace {

using netstage2::test::Lien;
using netstage2::test::Entree;
using netstage2::test::Sortie;

struct Exemple {
    std::string nom;
    Entree reseau;
    std::vector<Lien> attendu;
    // The rule switched back to its unmended form, and the rows it gives.
    std::function<void(ref2::Decisions&)> sans_decision;
    std::vector<Lien> attendu_sans;
};

// Points with identifiers `ids`, sup 0 and the given tailles (0 when omitted).
Entree points(std::vector<int> ids, std::vector<int> tailles = {}) {
    Entree r;
    r.id = ids;
    r.sup.assign(ids.size(), 0);
    r.taille = tailles.empty() ? std::vector<int>(ids.size(), 0) : tailles;
    r.param = {};
    r.param[NETSTAGE2_SCORE_POINTS] = 1;  // score by the number of secured points
    return r;
}

std::vector<Lien> courants(std::initializer_list<std::pair<int, int>> l) {
    std::vector<Lien> v;
    for (auto [a, b] : l) v.push_back({a, b, 1.0});
    return v;
}

// The chain 1-2-3-4 with tailles 10, 20, 30, 40, whose one-point main loop is point 2, and the
// available links (1,4) 5.0, (1,3) 2.0, (2,4) 3.0.
Entree chaine() {
    Entree r = points({1, 2, 3, 4}, {10, 20, 30, 40});
    r.cours = courants({{1, 2}, {2, 3}, {3, 4}});
    r.disp = {{1, 4, 5.0}, {1, 3, 2.0}, {2, 4, 3.0}};
    return r;
}

Entree scenario1(Entree r, int seuil) {
    r.param[NETSTAGE2_STOP_POINTS] = 1;
    r.param[NETSTAGE2_STOP_POINTS_PCT] = seuil;
    return r;
}

Entree avec(Entree r, const std::function<void(Entree&)>& f) {
    f(r);
    return r;
}

// Two loops {1,2,3} and {5,6,7} joined through point 4.
Entree deux_boucles() {
    Entree r = points({1, 2, 3, 4, 5, 6, 7});
    r.cours = courants({{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 5}});
    r.disp = {{4, 2, 1.0}, {4, 6, 1.0}};
    return r;
}

std::vector<Exemple> exemples() {
    std::vector<Exemple> e;
    const Lien l14{1, 4, 5.0};

    // The stop scenarios on the chain. Point 2, the one-point main loop, counts as secured from the
    // start: 1 of 4 points.
    e.push_back({"chain_scenario1_at_100", scenario1(chaine(), 100), {l14}, {}, {}});
    e.push_back({"chain_scenario1_at_50", scenario1(chaine(), 50), {l14}, {}, {}});
    e.push_back({"chain_no_scenario", chaine(), {l14}, {}, {}});
    e.push_back({"chain_scenario1_at_25", scenario1(chaine(), 25), {}, {}, {}});
    e.push_back({"chain_scenario1_at_26", scenario1(chaine(), 26), {l14}, {}, {}});
    e.push_back({"chain_scenario1_at_0", scenario1(chaine(), 0), {}, {}, {}});
    e.push_back({"chain_scenario2_without_sup_point",
                 avec(chaine(),
                      [](Entree& r) {
                          r.param[NETSTAGE2_STOP_SUP] = 1;
                          r.param[NETSTAGE2_STOP_SUP_PCT] = 100;
                      }),
                 {}, {}, {}});
    // Scenario 3 with no large point and scenario 4 with a zero taille sum stop at once as well.
    e.push_back({"chain_scenario3_without_large_point",
                 avec(chaine(),
                      [](Entree& r) {
                          r.param[NETSTAGE2_STOP_LARGE] = 1;
                          r.param[NETSTAGE2_STOP_LARGE_PCT] = 100;
                          r.param[NETSTAGE2_LARGE_SIZE] = 41;
                      }),
                 {}, {}, {}});
    e.push_back({"chain_scenario3_large_points_at_60",
                 avec(chaine(),
                      [](Entree& r) {
                          r.param[NETSTAGE2_STOP_LARGE] = 1;
                          r.param[NETSTAGE2_STOP_LARGE_PCT] = 60;
                          r.param[NETSTAGE2_LARGE_SIZE] = 20;
                      }),
                 {l14}, {}, {}});
    e.push_back({"chain_scenario4_zero_taille",
                 avec(chaine(),
                      [](Entree& r) {
                          r.taille = {0, 0, 0, 0};
                          r.param[NETSTAGE2_STOP_TAILLE] = 1;
                          r.param[NETSTAGE2_STOP_TAILLE_PCT] = 100;
                      }),
                 {}, {}, {}});

    // Points 1 and 4 start together on loop 1 and form the main loop: (1,4) joins it to itself.
    auto sup14 = [](Entree& r) {
        r.sup = {1, 0, 0, 1};
        r.param[NETSTAGE2_SUP_ON_ONE_LOOP] = 1;
    };
    e.push_back({"chain_sup_points_start_on_one_loop", avec(chaine(), sup14), {{1, 3, 2.0}}, {}, {}});
    e.push_back({"chain_sup_points_already_half_secured", scenario1(avec(chaine(), sup14), 50), {}, {}, {}});
    // Entry 9 other than 1 gives no such start.
    e.push_back({"chain_sup_points_entry9_is_2",
                 avec(chaine(),
                      [&](Entree& r) {
                          sup14(r);
                          r.param[NETSTAGE2_SUP_ON_ONE_LOOP] = 2;
                      }),
                 {l14}, {}, {}});

    // Sub-networks are numbered by first appearance in the available links, then the current ones.
    {
        Entree r = points({1, 2, 3, 4, 5, 6, 7, 8});
        r.cours = courants({{1, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 7}, {7, 8}});
        r.disp = {{5, 8, 7.0}, {1, 4, 5.0}};
        e.push_back({"two_subnetworks_in_numbering_order", r, {{5, 8, 7.0}, {1, 4, 5.0}}, {}, {}});
    }
    {
        Entree r = points({1, 2, 3});
        r.cours = courants({{1, 2}, {2, 3}});
        r.disp = {{1, 3, 2.5}};
        e.push_back({"three_points", r, {{1, 3, 2.5}}, {}, {}});
    }
    {
        // {1,2} has two points and is skipped; {3,4,5} is looped.
        Entree r = points({1, 2, 3, 4, 5});
        r.cours = courants({{1, 2}, {3, 4}, {4, 5}});
        r.disp = {{2, 1, 4.0}, {3, 5, 6.0}};
        e.push_back({"two_point_subnetwork_skipped", r, {{3, 5, 6.0}}, {}, {}});
    }
    e.push_back({"available_link_given_twice",
                 avec(chaine(), [](Entree& r) { r.disp = {{1, 4, 5.0}, {1, 4, 5.0}, {1, 3, 2.0}}; }),
                 {l14}, {}, {}});
    {
        // The link is already a current link: its ends are neighbours, it is never added.
        Entree r = points({1, 2, 3});
        r.cours = courants({{1, 2}, {2, 3}});
        r.disp = {{2, 1, 1.0}, {3, 2, 1.0}, {2, 2, 1.0}};
        e.push_back({"current_and_self_links_never_added", r, {}, {}, {}});
    }
    {
        Entree r = points({1, 2, 3});
        r.cours = courants({{1, 2}, {2, 3}});
        r.disp = {{1, 3, 1.0}};
        Entree deux = r;
        deux.id = {1, 2};
        deux.sup = {0, 0};
        deux.taille = {0, 0};
        e.push_back({"two_points_only", deux, {}, {}, {}});
        e.push_back({"negative_point_count", avec(r, [](Entree& x) { x.nb_som = -3; }), {}, {}, {}});
        e.push_back({"no_current_link", avec(r, [](Entree& x) { x.nb_cours = 0; }), {}, {}, {}});
        e.push_back({"negative_available_count", avec(r, [](Entree& x) { x.nb_disp = -1; }), {}, {}, {}});
        e.push_back({"current_links_with_unknown_ends",
                     avec(r, [](Entree& x) { x.cours = {{1, 9, 1.0}, {1, 2, 1.0}, {8, 3, 1.0}, {2, 3, 1.0}}; }),
                     {{1, 3, 1.0}}, {}, {}});
    }

    // Candidate scores on the chain, with the available links (1,4), (1,3), (2,4), (1,2), (4,3).
    auto cinq = [](Entree& r) {
        r.disp = {{1, 4, 4.0}, {1, 3, 1.0}, {2, 4, 2.0}, {1, 2, 1.0}, {4, 3, 1.0}};
    };
    e.push_back({"scores_by_points", avec(chaine(), cinq), {{1, 4, 4.0}}, {}, {}});
    e.push_back({"scores_by_taille",
                 avec(chaine(),
                      [&](Entree& r) {
                          cinq(r);
                          r.param[NETSTAGE2_SCORE_POINTS] = 0;
                      }),
                 {{1, 4, 4.0}}, {}, {}});
    // 3/4, 2/1 and 2/2: (1,3) first; then the loop 1-2-3 leaves point 4, 1/4 against 1/2.
    e.push_back({"scores_per_unit_of_weight",
                 avec(chaine(),
                      [&](Entree& r) {
                          cinq(r);
                          r.param[NETSTAGE2_PER_WEIGHT] = 1;
                      }),
                 {{1, 3, 1.0}, {2, 4, 2.0}}, {}, {}});
    // (1,3) and (2,4) both secure 2 points: the later one in the host's arrays is taken.
    e.push_back({"tied_scores_take_the_latest",
                 avec(chaine(), [](Entree& r) { r.disp = {{1, 3, 2.0}, {2, 4, 3.0}}; }),
                 {{2, 4, 3.0}, {1, 3, 2.0}}, {}, {}});
    e.push_back({"tied_scores_take_the_latest_reversed",
                 avec(chaine(), [](Entree& r) { r.disp = {{2, 4, 3.0}, {1, 3, 2.0}}; }),
                 {{1, 3, 2.0}, {2, 4, 3.0}}, {}, {}});

    // The secondary loop {4,5,6} on the branch of point 4: 7 secures 4 points, 5 secures 3.
    {
        Entree r = points({1, 2, 3, 4, 5, 6, 7}, {10, 10, 10, 1, 1, 1, 1});
        r.cours = courants({{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 4}, {6, 7}});
        r.disp = {{7, 1, 1.0}, {5, 2, 1.0}, {7, 5, 1.0}};
        e.push_back({"branch_through_secondary_loop", r, {{7, 1, 1.0}}, {}, {}});
        e.push_back({"branch_through_secondary_loop_by_taille",
                     avec(r, [](Entree& x) { x.param[NETSTAGE2_SCORE_POINTS] = 0; }),
                     {{7, 1, 1.0}}, {}, {}});
    }

    // Loop detection as seen in the rows.
    e.push_back({"two_loops_tied_main_is_first", deux_boucles(), {{4, 2, 1.0}, {4, 6, 1.0}}, {}, {}});
    e.push_back({"two_loops_sup_decides_main",
                 avec(deux_boucles(), [](Entree& r) { r.sup[5] = 1; }), {{4, 6, 1.0}, {4, 2, 1.0}}, {}, {}});
    {
        // Two triangles sharing point 3: the second one is closed with 3 while 3 is still on the
        // path, so the five points form one loop and nothing is left to secure. (Closing only on a
        // neighbour in state 1 missed it: 3 had closed the first triangle, the walk ran from 3 to
        // the start point and left 4 off every loop.)
        Entree r = points({1, 2, 3, 4, 5});
        r.cours = courants({{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 3}});
        r.disp = {{4, 1, 1.0}};
        const auto sur_chemin = [](ref2::Decisions& d) { d.fermeture_sur_chemin = false; };
        e.push_back({"triangles_sharing_a_point_are_one_loop", r, {}, sur_chemin, {{4, 1, 1.0}}});
        e.push_back({"triangles_sharing_a_point_all_secured", scenario1(r, 100), {}, {}, {}});
    }
    {
        // 3 closes a loop with itself (a self-link) and ends in state 2, then the triangle 3, 4, 5
        // is closed with 3 while 3 is on the path: the main loop is {3, 4, 5} and the branch 3-2-1
        // hangs off it, so (1,3) secures two points and (4,2) one. (Closing only on a neighbour in
        // state 1 let 3 close the triangle from its own side, with a walk up to the start point
        // that put 2, on no cycle, on the loop and left 4 off.)
        Entree r = points({1, 2, 3, 4, 5});
        r.cours = courants({{1, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 5}, {5, 3}});
        r.disp = {{1, 3, 1.0}, {4, 2, 1.0}};
        e.push_back({"point_on_no_cycle_stays_off_the_loop", r, {{1, 3, 1.0}},
                     [](ref2::Decisions& d) { d.fermeture_sur_chemin = false; }, {{4, 2, 1.0}, {1, 3, 1.0}}});
    }
    {
        // Only the triangle of the first point is explored; the other one looks like the main loop.
        Entree r = points({1, 2, 3, 4, 5, 6});
        r.cours = courants({{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}});
        r.disp = {{3, 4, 1.0}};
        e.push_back({"unexplored_part_is_not_available", r, {}, {}, {}});
    }
    {
        // With entry 9 = 1, point 1 (sup 1) is a loop of its own: all four points count as secured.
        Entree r = points({1, 2, 3, 4});
        r.sup = {1, 0, 0, 0};
        r.cours = courants({{1, 2}, {2, 3}, {3, 4}, {4, 2}});
        r.disp = {{1, 3, 1.0}};
        r = scenario1(r, 100);
        e.push_back({"sup_point_alone_on_loop_1",
                     avec(r, [](Entree& x) { x.param[NETSTAGE2_SUP_ON_ONE_LOOP] = 1; }), {}, {}, {}});
        e.push_back({"sup_point_without_entry9", r, {{1, 3, 1.0}}, {}, {}});
    }
    {
        // A graph of one link has no main loop: nothing is available (and 3 has no point).
        Entree r = points({1, 2, 3});
        r.cours = courants({{1, 2}});
        r.disp = {{1, 3, 1.0}, {2, 3, 1.0}};
        e.push_back({"one_current_link_no_main_loop", r, {}, {}, {}});
    }

    // The mended faults.
    {
        // Three loops with taille sums 0, 4, 4 and three points each: loops 2 and 3 tie, the first
        // of them, {4,5,6}, is the main loop; then (5,8) joins it to {7,8,9}.
        Entree r = points({1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 4, 0, 0, 4, 0});
        r.cours = courants({{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 4}, {6, 7}, {7, 8},
                            {8, 9}, {9, 7}});
        r.disp = {{5, 8, 1.0}};
        e.push_back({"main_loop_first_of_the_tied", r, {{5, 8, 1.0}},
                     [](ref2::Decisions& d) { d.premier_ex_aequo = false; }, {}});
    }
    {
        // The branch 0-4 hangs off the one-point main loop 2 and is secured through (4,2).
        Entree r = points({1, 2, 0, 4});
        r.cours = courants({{1, 2}, {2, 0}, {0, 4}});
        r.disp = {{4, 2, 1.0}};
        e.push_back({"branch_of_identifier_0", r, {{4, 2, 1.0}},
                     [](ref2::Decisions& d) { d.rattachement_atteint = false; }, {}});
        // A negative identifier is an identifier like any other.
        Entree n = points({-1, -2, -3, -4});
        n.cours = courants({{-1, -2}, {-2, -3}, {-3, -4}});
        n.disp = {{-4, -2, 1.0}};
        e.push_back({"negative_identifiers", n, {{-4, -2, 1.0}}, {}, {}});
    }
    {
        // Vertex 9 is in the sub-network through the available link only and has no point.
        Entree r = points({1, 2, 3, 9});
        r.cours = courants({{1, 2}, {2, 3}});
        r.disp = {{1, 9, 1.0}};
        e.push_back({"candidate_end_without_point", r, {},
                     [](ref2::Decisions& d) { d.extremite_absente = false; }, {{1, 3, 1.0}}});
    }
    {
        // A sub-network held together by available links only, next to a two-point one.
        Entree r = points({1, 2, 3, 4, 5, 6});
        r.cours = courants({{5, 6}});
        r.disp = {{1, 2, 1.0}, {2, 3, 1.0}, {3, 4, 1.0}, {4, 1, 1.0}};
        e.push_back({"subnetwork_without_current_link", r, {}, {}, {}});
    }
    {
        // Score by taille per unit of weight with tailles 0: (1,4) weighs 0 and scores 0/0, NaN,
        // which ranks below the 0 of (1,3); once (1,3) is added, (1,4) is the only one left.
        Entree r = points({1, 2, 3, 4});
        r.cours = courants({{1, 2}, {2, 3}, {3, 4}});
        r.disp = {{1, 3, 1.0}, {1, 4, 0.0}};
        r.param[NETSTAGE2_SCORE_POINTS] = 0;
        r.param[NETSTAGE2_PER_WEIGHT] = 1;
        e.push_back({"nan_score_ranks_lowest", r, {{1, 3, 1.0}, {1, 4, 0.0}},
                     [](ref2::Decisions& d) { d.nan_en_bas = false; }, {{1, 4, 0.0}}});
        // A positive gain over a zero weight is +inf and ranks above every finite score.
        Entree inf = chaine();
        inf.disp = {{2, 4, 0.0}, {1, 4, 1000.0}};
        inf.param[NETSTAGE2_SCORE_POINTS] = 0;
        inf.param[NETSTAGE2_PER_WEIGHT] = 1;
        e.push_back({"infinite_score_ranks_highest", inf, {{2, 4, 0.0}, {1, 4, 1000.0}}, {}, {}});
    }
    {
        // (2,4) secures 1 + 2147483647 in taille, (1,3) 2000000000 + 1: 32-bit sums would wrap the
        // first into a negative score.
        Entree r = points({1, 2, 3, 4}, {2000000000, 0, 1, 2147483647});
        r.cours = courants({{1, 2}, {2, 3}, {3, 4}});
        r.disp = {{1, 3, 1.0}, {2, 4, 1.0}};
        r.param[NETSTAGE2_SCORE_POINTS] = 0;
        e.push_back({"taille_sums_beyond_32_bits", r, {{2, 4, 1.0}, {1, 3, 1.0}},
                     [](ref2::Decisions& d) { d.sommes_64 = false; }, {{1, 3, 1.0}, {2, 4, 1.0}}});
    }
    return e;
}

struct Implementation {
    const char* nom;
    netstage2::test::BouclageFn f;
};

void PrintTo(const Implementation& i, std::ostream* os) { *os << i.nom; }

class Exemples : public ::testing::TestWithParam<Implementation> {};

Sortie attendue(const Entree& r, const std::vector<Lien>& lignes) {
    const std::size_t n = static_cast<std::size_t>(netstage2_bouclage_room(r.compte_disp())) + 2;
    Sortie s;
    s.id1.assign(n, netstage2::test::kIdSentinelle);
    s.id2.assign(n, netstage2::test::kIdSentinelle);
    s.poids.assign(n, netstage2::test::kPoidsSentinelle);
    for (std::size_t k = 0; k < lignes.size(); ++k) {
        s.id1[k] = lignes[k].id1;
        s.id2[k] = lignes[k].id2;
        s.poids[k] = lignes[k].poids;
    }
    return s;
}

TEST_P(Exemples, RowsAndUntouchedRows) {
    for (const Exemple& ex : exemples()) {
        const Sortie obtenu = netstage2::test::lance(GetParam().f, ex.reseau);
        const Sortie voulu = attendue(ex.reseau, ex.attendu);
        EXPECT_TRUE(netstage2::test::memes_lignes(obtenu, voulu))
            << ex.nom << "\n" << netstage2::test::decrit(ex.reseau) << "expected "
            << netstage2::test::decrit(voulu) << "\ngot      " << netstage2::test::decrit(obtenu);
    }
}

ref2::Decisions* decisions_courantes = nullptr;

void reference_sans(int* a, int* b, int* c, int* d, int* e, double* f, int* g, int* h, double* i,
                    int* j, int* k, double* l, int* m, int n, int o, int p) {
    ref2::Bouclage_avec(*decisions_courantes, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p);
}

// Each example of a mended fault shows the fault: the unmended rule gives other rows.
TEST(ExemplesDecisions, UnmendedRuleGivesOtherRows) {
    for (const Exemple& ex : exemples()) {
        if (!ex.sans_decision) continue;
        ref2::Decisions d;
        ex.sans_decision(d);
        decisions_courantes = &d;
        const Sortie obtenu = netstage2::test::lance(reference_sans, ex.reseau);
        const Sortie voulu = attendue(ex.reseau, ex.attendu_sans);
        EXPECT_TRUE(netstage2::test::memes_lignes(obtenu, voulu))
            << ex.nom << "\nexpected " << netstage2::test::decrit(voulu) << "\ngot      "
            << netstage2::test::decrit(obtenu);
        EXPECT_FALSE(netstage2::test::memes_lignes(obtenu, attendue(ex.reseau, ex.attendu))) << ex.nom;
    }
}

INSTANTIATE_TEST_SUITE_P(Bouclage, Exemples,
                         ::testing::Values(Implementation{"library", &::Bouclage},
                                           Implementation{"reference", &ref2::Bouclage}),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
