// dijkstra_chemins tells each routed demand's path. Seeded cases full of ties (small whole and zero
// costs, parallel links, repeated and reversed demands): its rows are Dijkstra's, and each path told
// is the one the model traces for that demand alone, started from the vertex order the demands
// before it left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <vector>

#include <netstage/netstage3.h>

#include "appel.h"
#include "chemins.h"
#include "reference.h"
#include "rng.h"

namespace {

using netstage::test::Rng;
using netstage3::test::Entree;
using Ligne = std::tuple<int, int, double>;  // vertex, predecessor, cost

// One path as the callback told it, its rows in the order received. The callback passes no costs,
// so the third field stays 0.0 until the test fills it from the output rows.
struct Chemin {
    int demande;
    std::vector<Ligne> lignes;
};

// hote is the std::vector<Chemin> given as the last argument of dijkstra_chemins. The nb pairs are
// copied here, so the test keeps no pointer to som or predec once the call is over.
void recoit(void* hote, int demande, int nb, const int* som, const int* predec) {
    auto& chemins = *static_cast<std::vector<Chemin>*>(hote);
    Chemin c{demande, {}};
    for (int i = 0; i < nb; ++i) c.lignes.emplace_back(som[i], predec[i], 0.0);
    chemins.push_back(std::move(c));
}

// Distinct identifiers (the model is then run on a reordered vertex list), some demand ends unknown.
Entree cas(std::uint64_t graine) {
    Rng r(graine);
    Entree e;
    const int n = r.range(2, 12);
    // Identifiers are 1, 4, 7 and so on, each one more than a multiple of 3, so 2 is never a
    // vertex. Both the unknown demand end below and the fill value of the output arrays rely on
    // this.
    for (int i = 0; i < n; ++i) e.lis_som.push_back(3 * i + 1);
    for (int i = n - 1; i > 0; --i) std::swap(e.lis_som[i], e.lis_som[r.range(0, i)]);
    const int m = r.range(1, 3 * n);
    for (int k = 0; k < m; ++k) {
        // The two ends are drawn independently, so self-links and parallel links both occur.
        e.lis_ar1.push_back(e.lis_som[r.range(0, n - 1)]);
        e.lis_ar2.push_back(e.lis_som[r.range(0, n - 1)]);
        e.poids.push_back(r.chance(1, 8) ? 0.0 : static_cast<double>(r.range(1, 3)));
    }
    // Enough demands for the library to search ahead on threads.
    const int d = r.range(0, 40);
    for (int k = 0; k < d; ++k) {
        int a = e.lis_som[r.range(0, n - 1)], b = e.lis_som[r.range(0, n - 1)];
        // The demand copied may itself have the unknown end 2. Reversed, it puts 2 at the origin,
        // which is how an unknown origin arises, since the line further down only replaces b.
        if (k > 0 && r.chance(1, 4)) {
            const int j = r.range(0, k - 1);
            a = e.lis_sup1[j], b = e.lis_sup2[j];
            if (r.chance(1, 2)) std::swap(a, b);
        }
        if (r.chance(1, 20)) b = 2;  // no vertex
        e.lis_sup1.push_back(a);
        e.lis_sup2.push_back(b);
    }
    e.nb_som = n;
    e.nb_are = m;
    e.nb_ar_sup = d;
    return e;
}

// Gathers the first fin entries of three parallel arrays into rows that compare as a whole; fin
// must not exceed their size.
std::vector<Ligne> lignes(const std::vector<int>& a, const std::vector<int>& b, const std::vector<double>& c,
                          int fin) {
    std::vector<Ligne> l;
    for (int i = 0; i < fin; ++i) l.emplace_back(a[i], b[i], c[i]);
    return l;
}

// The rows the model writes for demand k alone, its vertex list in the order `ordre` (host positions).
std::vector<Ligne> chemin_modele(Entree e, const std::vector<int>& ordre, int k) {
    std::vector<int> som;
    for (int p : ordre) som.push_back(e.lis_som[static_cast<size_t>(p)]);
    const size_t place = netstage3::test::taille_sortie(e);
    std::vector<int> r1(place, 2), r2(place);
    std::vector<double> rp(place);
    // Passing the address of element k with a count of 1 makes the model see demand k as its only
    // one. e is a by-value copy because the model takes non-const pointers.
    const int ecrites = ref3::Dijkstra(e.lis_ar1.data(), e.lis_ar2.data(), e.poids.data(), som.data(), r1.data(),
                                       r2.data(), rp.data(), &e.lis_sup1[static_cast<size_t>(k)],
                                       &e.lis_sup2[static_cast<size_t>(k)], e.nb_som, e.nb_are, 1);
    return lignes(r1, r2, rp, ecrites);
}

TEST(Chemins, EachPathIsTheOneTheModelTraces) {
    int dits = 0;
    for (std::uint64_t g = 0; g < 3000; ++g) {
        Entree e = cas(g);
        std::vector<std::vector<int>> ordres;
        const size_t place = netstage3::test::taille_sortie(e);
        // The vertex columns start filled with 2, which is no identifier, so an entry that was
        // never written can be told from a row.
        std::vector<int> m1(place, 2), m2(place), c1(place, 2), c2(place);
        std::vector<double> mp(place), cp(place);
        const int ecrites = ref3::Dijkstra(e.lis_ar1.data(), e.lis_ar2.data(), e.poids.data(), e.lis_som.data(),
                                           m1.data(), m2.data(), mp.data(), e.lis_sup1.data(), e.lis_sup2.data(),
                                           e.nb_som, e.nb_are, e.nb_ar_sup, &ordres);
        std::vector<Chemin> chemins;
        Entree x = e;
        netstage3::dijkstra_chemins(x.lis_ar1.data(), x.lis_ar2.data(), x.poids.data(), x.lis_som.data(), c1.data(), c2.data(),
                        cp.data(), x.lis_sup1.data(), x.lis_sup2.data(), x.nb_som, x.nb_are, x.nb_ar_sup, &recoit,
                        &chemins);
        const std::vector<Ligne> rows = lignes(m1, m2, mp, ecrites);
        ASSERT_EQ(lignes(c1, c2, cp, ecrites), rows) << "case " << g;
        // The entry after the model's last row must still hold the fill value: a library that
        // wrote one row too many would pass the comparison above but fail here.
        ASSERT_EQ(c1[static_cast<size_t>(ecrites)], 2) << "case " << g;

        // Demand by demand, the kept ones numbered as the model's orders are.
        std::vector<int> ordre(static_cast<size_t>(e.nb_som));
        std::iota(ordre.begin(), ordre.end(), 0);
        // gardee counts demands with both ends known and indexes ordres; dit counts paths told and
        // indexes chemins. They drift apart because a known demand may yield no path.
        size_t gardee = 0, dit = 0;
        for (int k = 0; k < e.nb_ar_sup; ++k) {
            const auto connu = [&](int id) { return std::count(e.lis_som.begin(), e.lis_som.end(), id) > 0; };
            if (!connu(e.lis_sup1[static_cast<size_t>(k)]) || !connu(e.lis_sup2[static_cast<size_t>(k)])) {
                // A demand with an unknown end must not be told, so the next path waiting, if
                // there is one, bears another number. gardee stays put, as ordres has no entry for
                // this demand.
                ASSERT_TRUE(dit == chemins.size() || chemins[dit].demande != k) << "case " << g;
                continue;
            }
            std::vector<Ligne> attendu = chemin_modele(e, ordre, k);
            // Taken only after attendu is computed, since ordres holds the order a demand leaves
            // behind, which is the starting order of the next. It also comes before the empty
            // check, because a demand without rows still uses up an entry.
            ordre = ordres[gardee++];
            if (attendu.empty()) {
                ASSERT_TRUE(dit == chemins.size() || chemins[dit].demande != k) << "case " << g << " demand " << k;
                continue;
            }
            ASSERT_LT(dit, chemins.size()) << "case " << g << " demand " << k;
            Chemin c = chemins[dit++];
            ASSERT_EQ(c.demande, k) << "case " << g;
            // From the destination back to the origin, each step a row.
            ASSERT_EQ(std::get<0>(c.lignes.front()), e.lis_sup2[static_cast<size_t>(k)]) << "case " << g;
            ASSERT_EQ(std::get<1>(c.lignes.back()), e.lis_sup1[static_cast<size_t>(k)]) << "case " << g;
            // Each predecessor is the vertex of the following row: a path 1, 4, 7 is told as (7,4)
            // then (4,1).
            for (size_t i = 0; i + 1 < c.lignes.size(); ++i)
                ASSERT_EQ(std::get<1>(c.lignes[i]), std::get<0>(c.lignes[i + 1])) << "case " << g;
            // Costs are the rows' own.
            for (Ligne& l : c.lignes) {
                // The binary search relies on the rows being in ascending order of vertex, then
                // predecessor. The cost is left out of the comparison because l still holds 0.0
                // there.
                const auto it = std::lower_bound(rows.begin(), rows.end(), l, [](const Ligne& a, const Ligne& b) {
                    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
                });
                ASSERT_TRUE(it != rows.end() && std::get<0>(*it) == std::get<0>(l) && std::get<1>(*it) == std::get<1>(l))
                    << "case " << g;
                std::get<2>(l) = std::get<2>(*it);
            }
            std::vector<Ligne> vu = c.lignes;
            // The path runs back from the destination while the model's rows come in their own
            // order, so both are sorted before they are compared.
            std::sort(vu.begin(), vu.end());
            std::sort(attendu.begin(), attendu.end());
            ASSERT_EQ(vu, attendu) << "case " << g << " demand " << k;
        }
        // No path may be left over, such as a second one told for the last demand.
        ASSERT_EQ(dit, chemins.size()) << "case " << g;
        dits += static_cast<int>(dit);
    }
    // Guards against a generator that yields hardly any paths: the 3000 cases must tell more than
    // three each on average.
    EXPECT_GT(dits, 10000);
}

// A null callback is Dijkstra itself.
TEST(Chemins, WithoutACallbackItIsDijkstra) {
    Entree e;
    e.lis_som = {1, 2, 3, 4};
    e.lis_ar1 = {1, 2, 1, 3};
    e.lis_ar2 = {2, 3, 3, 4};
    e.poids = {1, 1, 5, 2};
    e.lis_sup1 = {1};
    e.lis_sup2 = {4};
    e.nb_som = 4, e.nb_are = 4, e.nb_ar_sup = 1;
    std::vector<int> r1(4, 0), r2(4, 0);
    std::vector<double> rp(4, 0.0);
    netstage3::dijkstra_chemins(e.lis_ar1.data(), e.lis_ar2.data(), e.poids.data(), e.lis_som.data(), r1.data(), r2.data(),
                    rp.data(), e.lis_sup1.data(), e.lis_sup2.data(), 4, 4, 1, nullptr, nullptr);
    // From 1 to 4 the way through 2 and 3 costs 1 + 1 + 2 = 4, against 5 + 2 = 7 over the direct
    // link to 3. Each row carries the cost of its own link, not the distance so far, and the
    // fourth entry keeps its initial 0.
    EXPECT_EQ(r1, (std::vector<int>{2, 3, 4, 0}));
    EXPECT_EQ(r2, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(rp, (std::vector<double>{1, 1, 2, 0}));
}

}  // namespace
