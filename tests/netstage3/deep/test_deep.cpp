// Deep and large inputs through the entry point: a chain of a million vertices routed on a thread
// with a 256 KiB stack (no walk may recurse per vertex), a star and a complete graph of a few
// thousand vertices. Each has rows known in advance; every row is checked, and so are the spare
// rows after them.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <tuple>
#include <vector>

#include <netstage/netstage3.h>

#include "appel.h"
#include "small_stack.h"

namespace {

using netstage3::test::Entree;
using netstage::test::run_on_small_stack;

struct Ligne {
    int som, pred;
    double poids;
    bool operator<(const Ligne& o) const { return std::tie(som, pred) < std::tie(o.som, o.pred); }
    bool operator==(const Ligne& o) const {
        return som == o.som && pred == o.pred && netstage::test::bits(poids) == netstage::test::bits(o.poids);
    }
};

// Runs Dijkstra with output arrays of the documented room plus two spare rows, and returns the rows
// written; every row after them must keep its sentinel.
std::vector<Ligne> route(Entree& e) {
    const std::size_t n =
        static_cast<std::size_t>(netstage3_dijkstra_room(e.nb_som, e.nb_are, e.nb_ar_sup)) + 2;
    std::vector<int> r1(n), r2(n);
    std::vector<double> rp(n);
    for (std::size_t i = 0; i < n; ++i) {
        r1[i] = netstage::test::sentinelle_id(i);
        r2[i] = netstage::test::sentinelle_id(i + 1000);
        rp[i] = netstage::test::sentinelle_poids(i);
    }
    Dijkstra(e.lis_ar1.data(), e.lis_ar2.data(), e.poids.data(), e.lis_som.data(), r1.data(),
             r2.data(), rp.data(), e.lis_sup1.data(), e.lis_sup2.data(), e.nb_som, e.nb_are,
             e.nb_ar_sup);
    std::vector<Ligne> lignes;
    const std::size_t ecrites = netstage::test::rows_written(r1);
    for (std::size_t i = 0; i < ecrites; ++i) lignes.push_back({r1[i], r2[i], rp[i]});
    for (std::size_t i = ecrites; i < n; ++i) {
        EXPECT_TRUE(r1[i] == netstage::test::sentinelle_id(i) &&
                    r2[i] == netstage::test::sentinelle_id(i + 1000) &&
                    netstage::test::est_sentinelle(rp[i], i))
            << "row " << i << " was written past the rows";
    }
    return lignes;
}

// The rows of paths that step through vertices 0 .. n-1 in order, both ways, each step of cost 1:
// (v, v-1) and (v, v+1), sorted.
std::vector<Ligne> pas_dans_les_deux_sens(int premier, int n) {
    std::vector<Ligne> l;
    for (int v = 0; v < n; ++v) {
        if (v > 0) l.push_back({premier + v, premier + v - 1, 1.0});
        if (v + 1 < n) l.push_back({premier + v, premier + v + 1, 1.0});
    }
    return l;
}

// Vertices 1 .. n on a chain of unit links; demands from one end to the other and back.
TEST(DijkstraDeep, MillionVertexChainOnASmallStack) {
    const int n = 1000000;
    Entree e;
    for (int v = 1; v <= n; ++v) e.lis_som.push_back(v);
    for (int v = 1; v < n; ++v) {
        e.lis_ar1.push_back(v);
        e.lis_ar2.push_back(v + 1);
        e.poids.push_back(1.0);
    }
    e.lis_sup1 = {1, n};
    e.lis_sup2 = {n, 1};
    e.nb_som = n;
    e.nb_are = n - 1;
    e.nb_ar_sup = 2;
    std::vector<Ligne> lignes;
    ASSERT_TRUE(run_on_small_stack([&] { lignes = route(e); }));
    ASSERT_EQ(lignes, pas_dans_les_deux_sens(1, n));
}

// A centre 0 and leaves 1 .. m, all links of cost 1: the path of a demand between two leaves goes
// through the centre. Many demands, some repeated and some reversed, share the centre's rows.
TEST(DijkstraLarge, StarOfFourThousandLeaves) {
    const int m = 4000;
    Entree e;
    for (int v = 0; v <= m; ++v) e.lis_som.push_back(v);
    for (int v = 1; v <= m; ++v) {
        e.lis_ar1.push_back(0);
        e.lis_ar2.push_back(v);
        e.poids.push_back(1.0);
    }
    std::set<Ligne> attendu;
    for (int k = 0; k < 600; ++k) {
        const int a = 1 + (k * 7919) % m, b = 1 + (k * 104729 + 13) % m;
        e.lis_sup1.push_back(a);
        e.lis_sup2.push_back(b);
        if (a == b) continue;  // nothing to route
        attendu.insert({b, 0, 1.0});
        attendu.insert({0, a, 1.0});
    }
    e.nb_som = m + 1;
    e.nb_are = m;
    e.nb_ar_sup = static_cast<int>(e.lis_sup1.size());
    const std::vector<Ligne> lignes = route(e);
    ASSERT_EQ(lignes, std::vector<Ligne>(attendu.begin(), attendu.end()));
}

// Every pair of vertices 0 .. n-1 joined, link (i, j) of cost (j - i)^2: the only shortest path
// steps through consecutive vertices. Each search relaxes all n(n-1)/2 links.
TEST(DijkstraLarge, CompleteGraphOfTwoThousandVertices) {
    const int n = 2000;
    Entree e;
    for (int v = 0; v < n; ++v) e.lis_som.push_back(v);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            e.lis_ar1.push_back(i);
            e.lis_ar2.push_back(j);
            e.poids.push_back(static_cast<double>(j - i) * (j - i));
        }
    e.lis_sup1 = {0, n - 1};
    e.lis_sup2 = {n - 1, 0};
    e.nb_som = n;
    e.nb_are = static_cast<int>(e.lis_ar1.size());
    e.nb_ar_sup = 2;
    // The room is nb_ar_sup * (nb_som - 1) rows here, far below two per link.
    const std::vector<Ligne> lignes = route(e);
    ASSERT_EQ(lignes, pas_dans_les_deux_sens(0, n));
}

}  // namespace
