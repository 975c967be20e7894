// The lists of the shortest-path library and the labelling operations of one search.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "annexe.h"

namespace {

using netstage3::Arete;
using netstage3::List_aretes;
using netstage3::List_sommets;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(ListSommets, FirstVertexWinsAndCountsBelowOneAreEmpty) {
    const int ids[] = {5, 7, 5};
    List_sommets l(ids, 3);
    EXPECT_EQ(l.donne_nb_sommets(), 3);
    EXPECT_EQ(l.cherche_sommet(5), 0);
    EXPECT_EQ(l.cherche_sommet(7), 1);
    EXPECT_EQ(l.cherche_sommet(9), -1);
    EXPECT_FALSE(l.appartient(9));
    EXPECT_EQ(l[2].dist, -1.0);
    EXPECT_EQ(l[2].poids, 0.0);
    EXPECT_FALSE(l[2].fait);
    for (const int n : {0, -3}) {
        List_sommets vide(ids, n);
        EXPECT_EQ(vide.donne_nb_sommets(), 0);
        EXPECT_FALSE(vide.appartient(5));
    }
}

TEST(ListAretes, BuildingKeepsKnownEndsAndFiniteCosts) {
    const int ids[] = {5, 7, 5};
    List_sommets l(ids, 3);
    const int s1[] = {5, 5, 7, 5, 5, 5, 7, 5};
    const int s2[] = {7, 99, 5, 5, 7, 7, 5, 7};
    const double p[] = {1.0, 2.0, 3.0, 4.0, kNaN, kInf, -kInf, -0.0};
    List_aretes a(s1, s2, p, 8, l);
    // The unknown end and the three costs that are not finite are dropped; the self-link stays.
    ASSERT_EQ(a.donne_nb_aretes(), 4);
    const std::pair<int, int> ends[] = {{0, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.arete(k).som1, ends[k].first);
        EXPECT_EQ(a.arete(k).som2, ends[k].second);
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.arete(3).poids), std::bit_cast<std::uint64_t>(-0.0));

    // Demand pairs: (5, 7) and (7, 5) stay, (5, 99) is dropped, every cost is 0.0.
    const int d1[] = {5, 5, 7}, d2[] = {7, 99, 5};
    List_aretes sup(d1, d2, 3, l);
    ASSERT_EQ(sup.donne_nb_aretes(), 2);
    EXPECT_EQ(sup.arete(0).som1, 0);
    EXPECT_EQ(sup.arete(1).som1, 1);
    EXPECT_EQ(sup.arete(1).poids, 0.0);
    EXPECT_EQ(List_aretes(d2, d2, 0, l).donne_nb_aretes(), 0);
    EXPECT_EQ(List_aretes(d2, d2, -1, l).donne_nb_aretes(), 0);
}

// A small search driven by hand: vertices and links by identifier, source first.
struct Recherche {
    List_sommets s;
    List_aretes a;
    Recherche(const std::vector<int>& ids, const std::vector<int>& s1, const std::vector<int>& s2,
              const std::vector<double>& p)
        : s(ids.data(), static_cast<int>(ids.size())),
          a(s1.data(), s2.data(), p.data(), static_cast<int>(s1.size()), s) {}
    // Settles vertices from `source` until none is left; returns them in settling order.
    std::vector<int> regle(int source) {
        a.restaure();
        a.init_dijkstra(source, s);
        std::vector<int> ordre;
        for (int som = s.cherche_min_dist(); som >= 0; som = s.cherche_min_dist()) {
            a.donne_arete(som, s);
            s[som].fait = true;
            ordre.push_back(som);
            a.update(som, s);
        }
        return ordre;
    }
};

TEST(Recherche, EqualPathKeepsThePredecessorFoundFirst) {
    // S-A 2, S-B 1, A-B 1: B first at 1; A is offered 2 through B and keeps S.
    Recherche r({0, 1, 2}, {0, 0, 1}, {1, 2, 2}, {2.0, 1.0, 1.0});
    EXPECT_EQ(r.regle(0), (std::vector<int>{2, 1}));
    EXPECT_EQ(r.s[1].predec, 0);
    EXPECT_EQ(r.s[1].poids, 2.0);
}

TEST(Recherche, TiesGoToTheEarlierVertexOfTheLatestSort) {
    // S, a, b, c; S-a 5, S-b 3, S-c 1, c-a 2: c first; a drops to 3 level with b, and b, ahead of
    // a since the first sort, is settled before a.
    Recherche r({0, 1, 2, 3}, {0, 0, 0, 3}, {1, 2, 3, 1}, {5.0, 3.0, 1.0, 2.0});
    EXPECT_EQ(r.regle(0), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(r.s[1].predec, 3);
    EXPECT_EQ(r.s[1].poids, 2.0);
    EXPECT_EQ(r.s.ordre(), (std::vector<int>{0, 3, 2, 1}));
}

TEST(Recherche, FirstDistancesAndZeroDistances) {
    // Two links to 1, of cost 1 then 3: 1 starts at 1. The self-link at the source changes
    // nothing. 2 at 0.0 through a zero-cost link is reached and chosen first.
    Recherche r({0, 1, 2}, {0, 0, 0, 2}, {1, 1, 0, 0}, {1.0, 3.0, 0.5, 0.0});
    r.a.init_dijkstra(0, r.s);
    EXPECT_EQ(r.s[1].dist, 1.0);
    EXPECT_EQ(r.s[0].dist, 0.0);
    EXPECT_EQ(r.s.cherche_min_dist(), 2);
    // A negative distance counts as unreached and is passed over.
    Recherche n({0, 1, 2}, {0, 0}, {1, 2}, {-1.0, 4.0});
    EXPECT_EQ(n.regle(0), (std::vector<int>{2}));
}

TEST(Recherche, DonneAreteTakesTheCheapestInTrialOrder) {
    struct Cas {
        const char* nom;
        std::vector<int> s1, s2;
        std::vector<double> p;
        int lien;  // index of the link taken out for vertex 1 (predecessor 0)
    };
    const Cas cas[] = {
        {"only link", {0}, {1}, {1.0}, 0},
        {"cheapest of parallel links", {0, 1, 0}, {1, 0, 1}, {3.0, 1.0, 2.0}, 1},
        {"equal: head first", {0, 2, 1}, {1, 3, 0}, {-0.0, 7.0, 0.0}, 0},
        {"equal: tail before the middle", {2, 1, 0}, {3, 0, 1}, {7.0, 0.0, -0.0}, 2},
        {"equal: from the second on", {2, 0, 1, 3}, {3, 1, 0, 2}, {7.0, -0.0, 0.0, 7.0}, 1},
    };
    for (const Cas& c : cas) {
        Recherche r({0, 1, 2, 3}, c.s1, c.s2, c.p);
        r.a.init_dijkstra(0, r.s);
        ASSERT_EQ(r.s.cherche_min_dist(), 1) << c.nom;
        const int avant = r.a.donne_nb_aretes();
        EXPECT_EQ(r.a.donne_arete(1, r.s), c.lien) << c.nom;
        EXPECT_EQ(r.a.donne_nb_aretes(), avant - 1) << c.nom;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.s[1].poids),
                  std::bit_cast<std::uint64_t>(c.p[static_cast<std::size_t>(c.lien)]))
            << c.nom;
    }
}

TEST(Recherche, TakenLinksLeaveTheListUntilTheNextSearch) {
    // Links: 0-1 (head), 2-3, 0-1 (tail), both 0-1 of cost 0.0 / -0.0.
    Recherche r({0, 1, 2, 3}, {0, 2, 0}, {1, 3, 1}, {0.0, 1.0, -0.0});
    r.a.init_dijkstra(0, r.s);
    ASSERT_EQ(r.s.cherche_min_dist(), 1);
    EXPECT_EQ(r.a.donne_arete(1, r.s), 0);
    // Now the list is 2-3 (head), 0-1 (tail): the other link between 1 and 0 is the tail.
    EXPECT_EQ(r.a.donne_arete(1, r.s), 2);
    EXPECT_EQ(r.a.donne_arete(1, r.s), -1);
    EXPECT_EQ(r.a.donne_nb_aretes(), 1);
    r.a.restaure();
    EXPECT_EQ(r.a.donne_nb_aretes(), 3);
    // Vertex 1 has no link to vertex 3, its predecessor here: nothing is taken.
    r.s[1].predec = 3;
    EXPECT_EQ(r.a.donne_arete(1, r.s), -1);
    EXPECT_EQ(r.a.donne_nb_aretes(), 3);
}

TEST(TrierId, SortsByEndsAndKeepsTheFirstOfEqualPairs) {
    const int ids[] = {3, 1, 2, 5, 0};
    List_sommets l(ids, 5);
    const auto v = [&l](int id) { return l.cherche_sommet(id); };
    List_aretes a;
    const std::pair<int, int> liens[] = {{3, 1}, {1, 2}, {1, 2}, {1, 2}, {2, 5}, {1, 0}};
    double cout = 1.0;
    for (const auto& [x, y] : liens) a.ajout_arete(Arete{v(x), v(y), cout++});
    a.trier_id(l);
    ASSERT_EQ(a.donne_nb_aretes(), 4);
    const std::pair<int, int> voulu[] = {{1, 0}, {1, 2}, {2, 5}, {3, 1}};
    const double couts[] = {6.0, 2.0, 5.0, 1.0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(l[a.arete(k).som1].id, voulu[k].first);
        EXPECT_EQ(l[a.arete(k).som2].id, voulu[k].second);
        EXPECT_EQ(a.arete(k).poids, couts[k]);
    }

    List_aretes deux;
    deux.ajout_arete(Arete{v(2), v(1), 0.0});
    deux.ajout_arete(Arete{v(1), v(2), 0.0});
    deux.trier_id(l);
    ASSERT_EQ(deux.donne_nb_aretes(), 2);
    EXPECT_EQ(l[deux.arete(0).som1].id, 1);
}

}  // namespace
