// Seeded random cases built to contain ties: the library must leave every array exactly as the plain
// model does, and its vertex list must carry exactly the model's order from one demand to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <netstage/netstage3.h>

#include "annexe.h"
#include "appel.h"
#include "parallele.h"
#include "reference.h"
#include "rng.h"
#include "routage.h"

namespace {

using netstage3::test::Entree;
using netstage::test::Rng;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

void modele(int* a1, int* a2, double* p, int* s, int* r1, int* r2, double* rp, int* d1, int* d2,
            int ns, int na, int nd) {
    ref3::Dijkstra(a1, a2, p, s, r1, r2, rp, d1, d2, ns, na, nd);
}

// ---- case generator

double cout_lien(Rng& r, int profil) {
    // Mostly small integers, so that equal distances are common.
    if (profil == 0 || r.chance(6, 10)) return static_cast<double>(r.range(1, 3));
    switch (r.range(0, 9)) {
        case 0: return 0.0;
        case 1: return -0.0;
        case 2: return -1.0;
        case 3: return static_cast<double>(r.range(-3, 0));
        case 4: return kInf;
        case 5: return -kInf;
        case 6: return kNaN;
        case 7: return r.chance(1, 2) ? 1e308 : -1e308;
        case 8: return 0.5 * r.range(1, 6);
        default: return static_cast<double>(r.range(4, 6));
    }
}

int compte(Rng& r, int n) {
    // The count the host passes: mostly the array size, sometimes less, zero or negative.
    switch (r.range(0, 15)) {
        case 0: return -r.range(1, 3);
        case 1: return 0;
        case 2: return std::max(0, n - 1);
        default: return n;
    }
}

Entree cas(std::uint64_t graine) {
    Rng r(graine);
    Entree e;
    const int profil = r.range(0, 3);  // 0: positive integer costs only
    const int n = r.chance(1, 12) ? r.range(0, 2) : r.range(3, 10);
    // Identifiers from a small pool: repeats are common, and some link ends are unknown.
    const int pool = r.chance(1, 3) ? n + 2 : std::max(1, n - r.range(0, 2));
    for (int i = 0; i < n; ++i) e.lis_som.push_back(r.chance(1, 2) ? i : r.range(0, pool));
    const auto extremite = [&]() {
        if (n > 0 && r.chance(9, 10)) return e.lis_som[r.range(0, n - 1)];
        return r.range(-1, pool + 1);
    };
    const int m = r.range(0, 3 * n + 2);
    for (int k = 0; k < m; ++k) {
        int a = extremite(), b = extremite();
        if (k > 0 && r.chance(1, 6)) {  // parallel link, either orientation
            const int j = r.range(0, k - 1);
            a = e.lis_ar1[j];
            b = e.lis_ar2[j];
            if (r.chance(1, 2)) std::swap(a, b);
        } else if (r.chance(1, 12)) {
            b = a;  // self-link
        }
        e.lis_ar1.push_back(a);
        e.lis_ar2.push_back(b);
        e.poids.push_back(cout_lien(r, profil));
    }
    // Several demands over the same vertices, so that the order left by one search decides ties in
    // the next; some repeated, reversed, from a vertex to itself, or with an unknown end.
    const int d = r.range(0, 7);
    for (int k = 0; k < d; ++k) {
        int a = extremite(), b = extremite();
        if (k > 0 && r.chance(1, 5)) {
            const int j = r.range(0, k - 1);
            a = e.lis_sup1[j];
            b = e.lis_sup2[j];
            if (r.chance(1, 2)) std::swap(a, b);
        } else if (r.chance(1, 15)) {
            b = a;
        }
        e.lis_sup1.push_back(a);
        e.lis_sup2.push_back(b);
    }
    e.nb_som = compte(r, n);
    e.nb_are = compte(r, m);
    e.nb_ar_sup = compte(r, d);
    return e;
}

// The vertex order after each kept demand, in the library.
std::vector<std::vector<int>> ordres_bibliotheque(const Entree& e) {
    using namespace netstage3;
    List_sommets liste_s(e.lis_som.data(), e.nb_som);
    List_aretes liste_a(e.lis_ar1.data(), e.lis_ar2.data(), e.poids.data(), e.nb_are, liste_s);
    liste_a.renumerote(liste_s);  // as the entry point does
    List_aretes liste_a_sup(e.lis_sup1.data(), e.lis_sup2.data(), e.nb_ar_sup, liste_s);
    List_aretes liste_sortie;
    Routage routage(liste_s, liste_a, liste_sortie);
    std::vector<std::vector<int>> res;
    for (std::size_t k = 0; k < liste_a_sup.taille(); ++k) {
        routage.route(liste_a_sup.arete(static_cast<int>(k)));
        res.push_back(liste_s.ordre());
    }
    return res;
}

std::vector<std::vector<int>> ordres_modele(const Entree& e) {
    Entree x = e;
    std::vector<int> r1(netstage3::test::taille_sortie(e)), r2(r1.size());
    std::vector<double> rp(r1.size());
    std::vector<std::vector<int>> res;
    ref3::Dijkstra(x.lis_ar1.data(), x.lis_ar2.data(), x.poids.data(), x.lis_som.data(), r1.data(),
                   r2.data(), rp.data(), x.lis_sup1.data(), x.lis_sup2.data(), x.nb_som, x.nb_are,
                   x.nb_ar_sup, &res);
    return res;
}

// Each shard runs its own seeds, so that ctest can spread the shards over several jobs.
constexpr int kShards = 8;
constexpr int kCasParShard = 5000;

class Aleatoire : public ::testing::TestWithParam<int> {};

TEST_P(Aleatoire, RowsAndCarriedOrderMatchTheModel) {
    const int shard = GetParam();
    for (int i = 0; i < kCasParShard; ++i) {
        const std::uint64_t graine = 0x3D1C000000ull + static_cast<std::uint64_t>(shard) * 100000 + i;
        const Entree e = cas(graine);
        const std::string diff =
            netstage3::test::difference(netstage3::test::appelle(&Dijkstra, e), netstage3::test::appelle(&modele, e));
        ASSERT_EQ(diff, "") << "seed " << graine << "\n" << netstage3::test::decrit(e);
        ASSERT_EQ(ordres_bibliotheque(e), ordres_modele(e))
            << "vertex order, seed " << graine << "\n" << netstage3::test::decrit(e);
    }
}

INSTANTIATE_TEST_SUITE_P(Graines, Aleatoire, ::testing::Range(0, kShards));

// Larger networks with many equal distances and many demands: the carried order goes through many
// searches, and ties deep in the list decide rows.
TEST(AleatoireGrand, ManyDemandsOverOneNetwork) {
    for (int i = 0; i < 200; ++i) {
        Rng r(0xB16000ull + static_cast<std::uint64_t>(i));
        Entree e;
        const int n = r.range(20, 40);
        for (int v = 0; v < n; ++v) e.lis_som.push_back(r.chance(1, 10) ? r.range(0, n) : v);
        const int m = r.range(n, 3 * n);
        for (int k = 0; k < m; ++k) {
            e.lis_ar1.push_back(r.range(0, n));
            e.lis_ar2.push_back(r.range(0, n));
            e.poids.push_back(r.chance(1, 4) ? cout_lien(r, 1) : static_cast<double>(r.range(1, 2)));
        }
        const int d = r.range(10, 30);
        for (int k = 0; k < d; ++k) {
            e.lis_sup1.push_back(r.range(0, n));
            e.lis_sup2.push_back(r.range(0, n));
        }
        e.nb_som = n;
        e.nb_are = m;
        e.nb_ar_sup = d;
        const std::string diff =
            netstage3::test::difference(netstage3::test::appelle(&Dijkstra, e), netstage3::test::appelle(&modele, e));
        ASSERT_EQ(diff, "") << "case " << i << "\n" << netstage3::test::decrit(e);
        ASSERT_EQ(ordres_bibliotheque(e), ordres_modele(e)) << "case " << i;
    }
}

// ---- searches ahead on several threads

// The entry point with its searches made ahead on three threads, at most two demands ahead of the
// one taken (so that slots are reused while the caller takes), every demand from a thread however
// many meet a tie.
constexpr netstage3::Parallelisme kEnAvance{3, true, 2};
// The threads the calls below use (kEnAvance unless a test sets others).
netstage3::Parallelisme parallelisme = kEnAvance;

void en_avance(int* a1, int* a2, double* p, int* s, int* r1, int* r2, double* rp, int* d1, int* d2,
               int ns, int na, int nd) {
    netstage3::dijkstra(a1, a2, p, s, r1, r2, rp, d1, d2, ns, na, nd, parallelisme);
}

// The vertex order the call leaves, and how its demands were searched.
std::pair<std::vector<int>, netstage3::Bilan> fin_en_avance(const Entree& e) {
    using namespace netstage3;
    List_sommets liste_s(e.lis_som.data(), e.nb_som);
    List_aretes liste_a(e.lis_ar1.data(), e.lis_ar2.data(), e.poids.data(), e.nb_are, liste_s);
    liste_a.renumerote(liste_s);
    List_aretes liste_a_sup(e.lis_sup1.data(), e.lis_sup2.data(), e.nb_ar_sup, liste_s);
    List_aretes liste_sortie;
    const Bilan b = route_tout(liste_s, liste_a, liste_a_sup, liste_sortie, parallelisme);
    return {liste_s.ordre(), b};
}

// Rows and the order left at the end, against the model; the counts of searches taken ahead and
// made again are added to b.
void compare_en_avance(const Entree& e, const std::string& nom, netstage3::Bilan& b) {
    const std::string diff =
        netstage3::test::difference(netstage3::test::appelle(&en_avance, e), netstage3::test::appelle(&modele, e));
    ASSERT_EQ(diff, "") << nom << "\n" << netstage3::test::decrit(e);
    const auto [ordre, bilan] = fin_en_avance(e);
    const std::vector<std::vector<int>> ordres = ordres_modele(e);
    if (!ordres.empty()) {
        ASSERT_EQ(ordre, ordres.back()) << "vertex order, " << nom;
    }
    b.en_avance += bilan.en_avance;
    b.refaites += bilan.refaites;
}

// The small cases full of ties: many ties are decided otherwise by the true order and their
// searches made again, most are not.
TEST(EnAvance, SmallCasesFullOfTiesMatchTheModel) {
    netstage3::Bilan b;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t graine = 0x9A7A000000ull + static_cast<std::uint64_t>(i);
        compare_en_avance(cas(graine), "seed " + std::to_string(graine), b);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(b.en_avance, 0u);
    EXPECT_GT(b.refaites, 0u);
}

// A network of real-valued lengths, where searches rarely tie, with a few ties planted: links of
// equal whole costs and parallel links, so that some searches meet a tie and others beside them do
// not; demands repeated, reversed and sharing vertices, a tied one first, last or between two free
// ones.
Entree reseau_mixte(Rng& r) {
    Entree e;
    const int n = r.range(30, 80);
    std::vector<double> x(static_cast<std::size_t>(n)), y(x.size());
    for (int v = 0; v < n; ++v) {
        e.lis_som.push_back(v);
        x[static_cast<std::size_t>(v)] = r.range(0, 1 << 20) / double(1 << 20);
        y[static_cast<std::size_t>(v)] = r.range(0, 1 << 20) / double(1 << 20);
    }
    const int m = 3 * n;
    for (int k = 0; k < m; ++k) {
        const int a = r.range(0, n - 1), b = r.range(0, n - 1);
        const double dx = x[static_cast<std::size_t>(a)] - x[static_cast<std::size_t>(b)];
        const double dy = y[static_cast<std::size_t>(a)] - y[static_cast<std::size_t>(b)];
        double c = std::sqrt(dx * dx + dy * dy);
        if (r.chance(1, 200)) c = 1.0;  // equal costs: ties between the searches that meet them
        if (r.chance(1, 400)) c = 0.0;
        e.lis_ar1.push_back(a);
        e.lis_ar2.push_back(b);
        e.poids.push_back(c);
        if (r.chance(1, 20)) {  // a parallel link of the same cost, or -0.0 for a zero one
            e.lis_ar1.push_back(b);
            e.lis_ar2.push_back(a);
            e.poids.push_back(c == 0.0 && r.chance(1, 2) ? -0.0 : c);
        }
    }
    // Forks: a vertex with two links of one cost, whose ends reach that distance at the same sort,
    // so that the carried order decides between them.
    for (int v = 0; v < n; v += r.range(5, 15)) {
        const double c = r.range(1, 8) / 16.0;
        for (int k = 0; k < 2; ++k) {
            e.lis_ar1.push_back(v);
            e.lis_ar2.push_back(r.range(0, n - 1));
            e.poids.push_back(c);
        }
    }
    const int d = r.range(20, 60);
    for (int k = 0; k < d; ++k) {
        int a = r.range(0, n - 1), b = r.range(0, n - 1);
        if (k > 0 && r.chance(1, 5)) {
            const int j = r.range(0, k - 1);
            a = e.lis_sup1[static_cast<std::size_t>(j)];
            b = e.lis_sup2[static_cast<std::size_t>(j)];
            if (r.chance(1, 2)) std::swap(a, b);
        }
        e.lis_sup1.push_back(a);
        e.lis_sup2.push_back(b);
    }
    e.nb_som = n;
    e.nb_are = static_cast<int>(e.lis_ar1.size());
    e.nb_ar_sup = d;
    return e;
}

TEST(EnAvance, FewTiesAmongManyDemandsMatchTheModel) {
    netstage3::Bilan b;
    for (int i = 0; i < 300; ++i) {
        Rng r(0x5EA0000ull + static_cast<std::uint64_t>(i));
        compare_en_avance(reseau_mixte(r), "case " + std::to_string(i), b);
        if (HasFatalFailure()) return;
    }
    // Both kinds, mostly taken ahead, or the test proves little about the replay.
    EXPECT_GT(b.en_avance, b.refaites);
    EXPECT_GT(b.refaites, 0u);
}

// 0 - 1 - 2 - 3 - 4 at distinct real costs; 5 and 6 hang off 0 at equal cost 1.0, so that a
// search from 0 meets them both at one sort and the carried order decides which it settles first.
// A search from 6 to 5 leaves 6 before 5 in that order; the host's order has 5 first.
Entree chemin_a_fourche() {
    Entree e;
    e.lis_som = {0, 1, 2, 3, 4, 5, 6};
    e.lis_ar1 = {0, 1, 2, 3, 0, 0};
    e.lis_ar2 = {1, 2, 3, 4, 5, 6};
    e.poids = {1.1, 1.2, 1.3, 1.4, 1.0, 1.0};
    e.nb_som = 7;
    e.nb_are = 6;
    return e;
}

// A search made ahead from another order than the true one: the replay follows it where the true
// order decides the tie alike, and is undone where it decides otherwise.
TEST(EnAvance, AReplayIsUndoneWhereTheTrueOrderDecidesATieOtherwise) {
    using namespace netstage3;
    const Entree e = chemin_a_fourche();
    for (const bool avant_aussi : {false, true}) {
        // The true order: the search from 6 to 5 made, then the one from 0 to 4 replayed.
        List_sommets vrai(e.lis_som.data(), e.nb_som);
        List_aretes liens(e.lis_ar1.data(), e.lis_ar2.data(), e.poids.data(), e.nb_are, vrai);
        List_aretes sortie;
        Routage routage(vrai, liens, sortie);
        // The search ahead, on a copy that made the search from 6 to 5 too, or not.
        List_sommets copie(vrai, List_sommets::Pour_recherche{});
        Retraits r = liens.retraits();
        std::vector<Lien_chemin> chemin;
        if (avant_aussi) Routage::cherche(Arete{6, 5, 0.0}, copie, liens, r, chemin);
        Journal j;
        copie.journalise(&j);
        Routage::cherche(Arete{0, 4, 0.0}, copie, liens, r, chemin);
        ASSERT_FALSE(j.egaux.empty());

        routage.route(Arete{6, 5, 0.0});
        const bool suivi = vrai.rejoue(j, 0);
        EXPECT_EQ(suivi, avant_aussi);
        if (!suivi) routage.route(Arete{0, 4, 0.0});
        // The same two searches made one after the other.
        List_sommets seul(e.lis_som.data(), e.nb_som);
        List_aretes liens_seul(e.lis_ar1.data(), e.lis_ar2.data(), e.poids.data(), e.nb_are, seul);
        List_aretes sortie_seul;
        Routage routage_seul(seul, liens_seul, sortie_seul);
        routage_seul.route(Arete{6, 5, 0.0});
        routage_seul.route(Arete{0, 4, 0.0});
        // A third search shows the carried order through its own tie.
        for (Routage* x : {&routage, &routage_seul}) x->route(Arete{0, 2, 0.0});
        EXPECT_EQ(vrai.ordre(), seul.ordre()) << "after the copy searched from 6: " << avant_aussi;
    }
}

// Through the entry point: the search from 0 first, last, or between the others.
TEST(EnAvance, ASearchFromTheForkAnywhereAmongTheDemandsMatchesTheModel) {
    const std::vector<std::pair<int, int>> autres = {{4, 3}, {6, 5}, {3, 1}, {2, 0}};
    for (std::size_t place = 0; place <= autres.size(); ++place) {
        Entree x = chemin_a_fourche();
        std::vector<std::pair<int, int>> demandes = autres;
        demandes.insert(demandes.begin() + static_cast<std::ptrdiff_t>(place), {0, 4});
        for (const auto& [o, d] : demandes) {
            x.lis_sup1.push_back(o);
            x.lis_sup2.push_back(d);
        }
        x.nb_ar_sup = static_cast<int>(x.lis_sup1.size());
        netstage3::Bilan b;
        compare_en_avance(x, "the search from the fork at " + std::to_string(place), b);
        EXPECT_EQ(b.en_avance + b.refaites, demandes.size());
    }
}

// Many short searches over one larger network, as a collection network is routed: each point
// linked to its k = 4 nearest, every point that is not a hub (one in twelve) to its nearest hub,
// in point order. Costs: whole numbers (the length rounded, ties everywhere), or lengths with
// planted ties (a few links of one whole cost and parallel links of equal cost). Identifiers
// partly negative.
Entree vers_pivots(Rng& r, bool entiers) {
    Entree e;
    const int n = r.range(60, 120);
    std::vector<double> x(static_cast<std::size_t>(n)), y(x.size());
    for (int v = 0; v < n; ++v) {
        e.lis_som.push_back(v - n / 3);
        x[static_cast<std::size_t>(v)] = r.unit();
        y[static_cast<std::size_t>(v)] = r.unit();
    }
    const auto d = [&](int a, int b) {
        return std::hypot(x[static_cast<std::size_t>(a)] - x[static_cast<std::size_t>(b)],
                          y[static_cast<std::size_t>(a)] - y[static_cast<std::size_t>(b)]);
    };
    const auto plus_proches = [&](int a, const std::vector<int>& parmi, std::size_t k) {
        std::vector<int> p;
        for (int b : parmi)
            if (b != a) p.push_back(b);
        std::partial_sort(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(std::min(k, p.size())), p.end(),
                          [&](int u, int v) { return d(a, u) < d(a, v); });
        p.resize(std::min(k, p.size()));
        return p;
    };
    std::vector<int> tous(static_cast<std::size_t>(n));
    for (int v = 0; v < n; ++v) tous[static_cast<std::size_t>(v)] = v;
    const double echelle = 8.0 * std::sqrt(static_cast<double>(n));
    for (int a = 0; a < n; ++a)
        for (int b : plus_proches(a, tous, 4)) {
            if (b < a && r.chance(3, 4)) continue;  // most pairs once, some twice (parallel)
            double c = entiers ? std::max(1.0, std::round(echelle * d(a, b))) : d(a, b);
            if (!entiers && r.chance(1, 100)) c = 0.5;
            e.lis_ar1.push_back(e.lis_som[static_cast<std::size_t>(a)]);
            e.lis_ar2.push_back(e.lis_som[static_cast<std::size_t>(b)]);
            e.poids.push_back(c);
        }
    std::vector<int> pivots;
    for (int v = 0; v < n; ++v)
        if (r.chance(1, 12)) pivots.push_back(v);
    if (pivots.empty()) pivots.push_back(0);
    for (int a = 0; a < n; ++a) {
        if (std::find(pivots.begin(), pivots.end(), a) != pivots.end()) continue;
        e.lis_sup1.push_back(e.lis_som[static_cast<std::size_t>(a)]);
        e.lis_sup2.push_back(e.lis_som[static_cast<std::size_t>(plus_proches(a, pivots, 1)[0])]);
    }
    e.nb_som = n;
    e.nb_are = static_cast<int>(e.lis_ar1.size());
    e.nb_ar_sup = static_cast<int>(e.lis_sup1.size());
    return e;
}

// Each way of searching ahead: every demand from a thread, through a window of one or two (so
// that slots are reused while the caller takes), and as the entry point runs (the caller takes
// what no thread took yet, and searches on alone once ties go otherwise too often).
TEST(EnAvance, ManyShortSearchesMatchTheModel) {
    const struct {
        const char* nom;
        netstage3::Parallelisme p;
    } facons[] = {{"forced, window 2", {3, true, 2}}, {"forced, window 1", {2, true, 1}},
                  {"as the entry point, 4 threads", {4, false, 0}}, {"as the entry point, window 3", {3, false, 3}}};
    for (const bool entiers : {true, false}) {
        for (const auto& f : facons) {
            parallelisme = f.p;
            netstage3::Bilan b;
            for (int i = 0; i < 10; ++i) {
                Rng r(0x71A0000ull + static_cast<std::uint64_t>(i));
                compare_en_avance(vers_pivots(r, entiers),
                                  std::string(f.nom) + (entiers ? ", whole costs" : ", lengths") + ", case " +
                                      std::to_string(i),
                                  b);
                if (HasFatalFailure()) break;
            }
            parallelisme = kEnAvance;
            if (HasFatalFailure()) return;
            // Lengths: most searches taken ahead, or the test proves little about taking them.
            if (!entiers) EXPECT_GT(b.en_avance, b.refaites) << f.nom;
        }
    }
}

}  // namespace
