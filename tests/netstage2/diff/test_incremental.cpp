// The state kept from one added link to the next against a fresh full analysis after every added
// link (the checking mode counts the fields that differ), and its rows against the full rebuild
// after every link and, where it can run, the literal model.
//
// Inputs: the differential test's random inputs, and tree-plus-candidates networks full of ties
// (few distinct tailles and weights) of up to 2x10^4 points, shaped as random trees, paths with
// chords, stars and deep trees, under every kind of parameter table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "bouclage.h"
#include "generateur.h"
#include "reference.h"
#include "appel.h"
#include "rng.h"

namespace {

using netstage2::test::Lien;
using netstage2::test::Entree;
using netstage2::test::Sortie;

netstage2::Mode_bouclage mode_courant;
netstage2::Compteurs_bouclage compteurs;

void interne(int* a, int* b, int* c, int* d, int* e, double* f, int* g, int* h, double* i, int* j,
             int* k, double* l, int* m, int n, int o, int p) {
    netstage2::bouclage(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, mode_courant, &compteurs);
}

Sortie lance(const Entree& r, bool reconstruction, bool verification) {
    mode_courant.reconstruction = reconstruction;
    mode_courant.verification = verification;
    return netstage2::test::lance(interne, r);
}

// A tree over points 0 .. n-1 of the given shape, plus candidates, full of ties.
Entree a_ex_aequo(netstage::test::Rng& g, int n, int forme) {
    Entree r;
    for (int k = 0; k < n; ++k) {
        r.id.push_back(3 * k + 1);
        r.sup.push_back(g.chance(1, 10) ? (g.chance(1, 5) ? 2 : 1) : 0);
    }
    const bool tailles_egales = g.chance(1, 3);
    for (int k = 0; k < n; ++k) r.taille.push_back(tailles_egales ? 1 : std::vector<int>{1, 2, 5}[g.range(0, 2)]);
    const auto poids = [&g]() { return static_cast<double>(g.range(1, 3)); };
    const auto id = [&r](int k) { return r.id[static_cast<std::size_t>(k)]; };
    for (int k = 1; k < n; ++k) {
        int p;
        switch (forme) {
            case 0: p = g.range(0, k - 1); break;                  // random tree
            case 1: p = k - 1; break;                              // path (chords below)
            case 2: p = g.range(0, std::min(k - 1, 4)); break;     // star of a few centres
            default: p = std::max(0, k - g.range(1, 3)); break;    // deep tree
        }
        r.cours.push_back({id(k), id(p), poids()});
    }
    // A few cycles among the current links.
    for (int k = g.range(0, 3); k > 0 && n > 3; --k) r.cours.push_back({id(g.range(0, n - 1)), id(g.range(0, n - 1)), 1.0});
    for (int k = 0; k < 2 * n; ++k) {
        const int a = g.range(0, n - 1);
        const int b = g.chance(3, 4) ? std::clamp(a + g.range(-6, 6), 0, n - 1) : g.range(0, n - 1);
        r.disp.push_back({id(a), id(b), poids()});
    }
    // Some repeats of available links, in both orientations.
    for (int k = n / 20; k > 0; --k) {
        Lien l = r.disp[static_cast<std::size_t>(g.range(0, static_cast<int>(r.disp.size()) - 1))];
        if (g.chance(1, 2)) std::swap(l.id1, l.id2);
        r.disp.push_back(l);
    }
    return r;
}

// The parameter tables: stop scenarios, score by points or by taille, per weight or not, sup
// points on one loop or not.
std::vector<std::array<int, 13>> tables() {
    std::vector<std::array<int, 13>> t;
    for (int scenario = 0; scenario < 5; ++scenario)
        for (int points = 0; points < 2; ++points)
            for (int par_poids = 0; par_poids < 2; ++par_poids)
                for (int un = 0; un < 2; ++un) {
                    std::array<int, 13> p{};
                    if (scenario == 1) p[0] = 1, p[3] = 60;
                    if (scenario == 2) p[1] = 1, p[4] = 80;
                    if (scenario == 3) p[2] = 1, p[5] = 70, p[6] = 2;
                    if (scenario == 4) p[11] = 1, p[12] = 50;
                    p[7] = points;
                    p[10] = par_poids;
                    p[9] = un;
                    t.push_back(p);
                }
    return t;
}

// Empty when the kept state equals a fresh analysis after every link (which makes the rows those
// of the full rebuild) and, with `litteral`, the rows are those of the rebuild alone and of the
// literal model; otherwise what differed. Adds what
// the kept run went through to `total`.
std::string verifie(const Entree& r, bool litteral, netstage2::Compteurs_bouclage& total) {
    compteurs = {};
    const Sortie kept = lance(r, false, true);
    const netstage2::Compteurs_bouclage c = compteurs;
    total.liens_ajoutes += c.liens_ajoutes;
    total.recalculs += c.recalculs;
    std::string m;
    if (c.ecarts != 0) m += std::to_string(c.ecarts) + " fields differ from a fresh analysis; ";
    // The checking mode compares the choice with the rebuilt twin's after every link; the small
    // networks are also run through the rebuild alone.
    if (litteral && !netstage2::test::memes_lignes(kept, lance(r, true, false))) m += "rows differ from the full rebuild; ";
    if (litteral && !netstage2::test::memes_lignes(kept, netstage2::test::lance(&ref2::Bouclage, r)))
        m += "rows differ from the literal model; ";
    return m;
}

TEST(IncrementalAnalysis, RandomInputsMatchAFreshAnalysisAfterEveryLink) {
    int echecs = 0;
    netstage2::Compteurs_bouclage total;
    for (int k = 0; k < 4000 && echecs < 3; ++k) {
        const std::uint64_t graine = 20261222 + static_cast<std::uint64_t>(k);
        const Entree r = k < 3900 ? netstage2::test::genere(graine) : netstage2::test::genere_grand(graine);
        const std::string m = verifie(r, true, total);
        if (!m.empty()) {
            ADD_FAILURE() << "seed " << graine << ": " << m << "\n" << netstage2::test::decrit(r);
            ++echecs;
        }
    }
    std::printf("%ld links added, %ld of them followed by a full analysis\n", total.liens_ajoutes, total.recalculs);
}

struct Taille {
    int n;
    int reseaux;   // networks per shape
    int nb_tables; // parameter tables per network, drawn from the list; 0: every table
    int formes;    // shapes 0 .. formes-1
};

class TiedNetworks : public ::testing::TestWithParam<Taille> {};

TEST_P(TiedNetworks, MatchAFreshAnalysisAfterEveryLink) {
    const Taille ta = GetParam();
    const auto t = tables();
    netstage::test::Rng g(77 + static_cast<std::uint64_t>(ta.n));
    netstage2::Compteurs_bouclage total;
    for (int forme = 0; forme < ta.formes; ++forme)
        for (int k = 0; k < ta.reseaux; ++k) {
            Entree base = a_ex_aequo(g, ta.n, forme);
            std::vector<std::size_t> choix;
            for (std::size_t i = 0; i < t.size(); ++i) choix.push_back(i);
            if (ta.nb_tables > 0) {
                choix.resize(static_cast<std::size_t>(ta.nb_tables));
                for (std::size_t& i : choix) i = static_cast<std::size_t>(g.range(0, static_cast<int>(t.size()) - 1));
                if (forme == 0 && k == 0) choix[0] = 0;  // every parameter 0
            }
            for (std::size_t i : choix) {
                base.param = t[i];
                const std::string m = verifie(base, ta.n <= 200, total);
                ASSERT_TRUE(m.empty()) << ta.n << " points, shape " << forme << ", table " << i << ": " << m;
            }
        }
    std::printf("%d points: %ld links added, %ld followed by a full analysis\n", ta.n, total.liens_ajoutes,
                total.recalculs);
}

// Every table on the small sizes; at 2x10^4 points a random tree with every parameter 0 and a path
// with chords under a drawn table.
INSTANTIATE_TEST_SUITE_P(Sizes, TiedNetworks,
                         ::testing::Values(Taille{30, 6, 0, 4}, Taille{200, 2, 0, 4}, Taille{2000, 1, 4, 4},
                                           Taille{20000, 1, 1, 2}),
                         [](const auto& info) { return std::to_string(info.param.n) + "_points"; });

}  // namespace
