// Seeded random cases: the library must leave every array exactly as the plain model does, and on
// larger graphs its results must have the properties of a minimum spanning forest and of component
// labels, checked without either implementation.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <netstage/netstage1.h>

#include "appel.h"
#include "reference.h"
#include "rng.h"

namespace {

using netstage1::test::Entree;
using netstage1::test::Etat;
using netstage::test::Rng;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// ---- case generator

int choisis(Rng& r, std::initializer_list<int> valeurs) {
    return *(valeurs.begin() + r.range(0, static_cast<int>(valeurs.size()) - 1));
}

std::vector<int> identifiants(Rng& r, int n) {
    std::vector<int> ids(n);
    switch (r.range(0, 3)) {
        case 0:  // distinct, in a shuffled order
            for (int i = 0; i < n; ++i) ids[i] = 10 + 3 * i;
            for (int i = n - 1; i > 0; --i) std::swap(ids[i], ids[r.range(0, i)]);
            break;
        case 1:  // a small pool: many repeats
            for (int& id : ids) id = r.range(-3, std::max(1, n / 2));
            break;
        case 2:  // negatives and the extremes
            for (int& id : ids)
                id = r.chance(1, 8) ? choisis(r, {INT_MIN, INT_MAX, 0, -1}) : r.range(-2 * n, 0);
            break;
        default:  // mostly distinct with a few copies
            for (int i = 0; i < n; ++i)
                ids[i] = i > 0 && r.chance(1, 6) ? ids[r.range(0, i - 1)] : r.range(-500, 500);
            break;
    }
    return ids;
}

std::vector<int> labels(Rng& r, const std::vector<int>& ids) {
    const int n = static_cast<int>(ids.size());
    std::vector<int> per(ids);
    switch (r.range(0, 4)) {
        case 0:  // every vertex its own component
            break;
        case 1:  // few labels: the host already joined many vertices
            for (int& p : per) p = r.range(-2, 3);
            break;
        case 2:  // labels unrelated to the identifiers, some shared
            for (int i = 0; i < n; ++i)
                per[i] = i > 0 && r.chance(1, 4) ? per[r.range(0, i - 1)] : r.range(-1000, 1000);
            break;
        case 3:  // the identifier of another vertex, as PreKruskal would give
            for (int i = 0; i < n; ++i)
                if (r.chance(1, 3)) per[i] = ids[r.range(0, n - 1)];
            break;
        default:  // extremes
            for (int& p : per)
                if (r.chance(1, 3)) p = choisis(r, {INT_MIN, INT_MAX, -1, 0});
            break;
    }
    return per;
}

double cout_aleatoire(Rng& r, int mode) {
    if (r.chance(1, 30)) return r.chance(1, 2) ? kNaN : -kNaN;
    if (r.chance(1, 30)) return r.chance(1, 2) ? kInf : -kInf;
    switch (mode) {
        case 0: {  // tiny integers: ties everywhere, both zeros
            const int v = r.range(0, 3);
            return v == 0 && r.chance(1, 2) ? -0.0 : v;
        }
        case 1:
            return 0.5 * r.range(-4, 4);
        default:
            return r.unit() * 100.0 - 20.0;
    }
}

Entree genere(Rng& r) {
    Entree e;
    const int forme = r.range(0, 99);
    if (forme < 10) e.nb_som = choisis(r, {-3, -1, 0, 1, 2});
    else if (forme < 65) e.nb_som = r.range(3, 12);
    else if (forme < 90) e.nb_som = r.range(13, 40);
    else e.nb_som = r.range(41, 120);
    const int n = std::max(e.nb_som, 0);
    const int extra_som = r.chance(1, 10) ? r.range(1, 2) : 0;  // arrays longer than the count
    e.lis_som = identifiants(r, n + extra_som);
    e.lis_per = labels(r, e.lis_som);

    const int choix = r.range(0, 99);
    if (choix < 10) e.nb_are = choisis(r, {-2, 0, 1, 2});
    else if (choix < 70) e.nb_are = r.range(3, 3 * n + 3);
    else e.nb_are = r.range(17, 300);  // long enough for the sort's behaviour on ties to show
    const int m = std::max(e.nb_are, 0) + (r.chance(1, 10) ? r.range(1, 3) : 0);
    const int mode_cout = r.range(0, 2);
    for (int i = 0; i < m; ++i) {
        const int t = r.range(0, 99);
        int a, b;
        double p = cout_aleatoire(r, mode_cout);
        if (t < 6 && i > 0) {  // a repeat of an earlier link, maybe reversed, maybe re-costed
            const int j = r.range(0, i - 1);
            a = e.som1[j], b = e.som2[j];
            if (r.chance(1, 2)) std::swap(a, b);
            if (r.chance(1, 2)) p = e.poids[j];
        } else {
            auto extremite = [&] {
                if (n == 0 || r.chance(1, 12)) return r.chance(1, 2) ? 99999 : r.range(-5, 5);
                return e.lis_som[r.range(0, n - 1)];
            };
            a = extremite();
            b = t < 12 ? a : extremite();  // self-links
        }
        e.som1.push_back(a);
        e.som2.push_back(b);
        e.poids.push_back(p);
    }
    return e;
}

// ---- library against model

constexpr int kCasParBloc = 1000;

class Differential : public ::testing::TestWithParam<int> {};

TEST_P(Differential, KruskalMatchesModel) {
    for (int k = 0; k < kCasParBloc; ++k) {
        const std::uint64_t graine = 0x4B52000000ull + GetParam() * kCasParBloc + k;
        Rng r(graine);
        const Entree e = genere(r);
        const Etat rapide = netstage1::test::appelle_kruskal(&Kruskal, e);
        const Etat modele = netstage1::test::appelle_kruskal(&ref1::Kruskal, e);
        const std::string d = netstage1::test::difference(rapide, modele);
        ASSERT_EQ(d, "") << "seed 0x" << std::hex << graine << std::dec << " (library vs model)\n"
                         << netstage1::test::decrit(e);
    }
}

TEST_P(Differential, PreKruskalMatchesModel) {
    for (int k = 0; k < kCasParBloc; ++k) {
        const std::uint64_t graine = 0x50524B0000ull + GetParam() * kCasParBloc + k;
        Rng r(graine);
        const Entree e = genere(r);
        const bool sans_poids = r.chance(1, 10);
        const Etat rapide = netstage1::test::appelle_prekruskal(&PreKruskal, e, sans_poids);
        const Etat modele = netstage1::test::appelle_prekruskal(&ref1::PreKruskal, e, sans_poids);
        const std::string d = netstage1::test::difference(rapide, modele);
        ASSERT_EQ(d, "") << "seed 0x" << std::hex << graine << std::dec << " (library vs model)\n"
                         << netstage1::test::decrit(e);
    }
}

// 12 blocks of 1000 seeds for each entry point, run in parallel by CTest.
INSTANTIATE_TEST_SUITE_P(Seeds, Differential, ::testing::Range(0, 12));

// ---- properties on larger graphs, checked without either implementation

// A larger graph, mostly of links between nearby positions, with repeated identifiers, host labels
// and unknown ends.
Entree grand_graphe(Rng& r) {
    Entree e;
    e.nb_som = r.range(50, 300);
    e.lis_som = identifiants(r, e.nb_som);
    e.lis_per = labels(r, e.lis_som);
    e.nb_are = r.range(0, 4 * e.nb_som);
    const int mode_cout = r.range(0, 2);
    for (int i = 0; i < e.nb_are; ++i) {
        const int a = r.range(0, e.nb_som - 1);
        const int b = std::clamp(a + r.range(-8, 8), 0, e.nb_som - 1);  // mostly near links
        e.som1.push_back(r.chance(1, 40) ? 99999 : e.lis_som[a]);
        e.som2.push_back(e.lis_som[r.chance(1, 10) ? r.range(0, e.nb_som - 1) : b]);
        e.poids.push_back(cout_aleatoire(r, mode_cout));
    }
    return e;
}

// Components over label classes, by an explicit-stack walk.
struct Classes {
    std::vector<int> de_sommet;  // position -> label class
    int nb = 0;
};

Classes classes_de(const Entree& e) {
    Classes c;
    std::map<int, int> par_label;
    for (int i = 0; i < e.nb_som; ++i) {
        auto [it, nouveau] = par_label.emplace(e.lis_per[i], c.nb);
        if (nouveau) ++c.nb;
        c.de_sommet.push_back(it->second);
    }
    return c;
}

int premiere_position(const Entree& e, int id) {
    for (int i = 0; i < e.nb_som; ++i)
        if (e.lis_som[i] == id) return i;
    return -1;
}

int nb_composantes(int n, const std::vector<std::pair<int, int>>& aretes) {
    std::vector<std::vector<int>> adj(n);
    for (auto [a, b] : aretes) adj[a].push_back(b), adj[b].push_back(a);
    std::vector<char> vu(n, 0);
    int c = 0;
    for (int s = 0; s < n; ++s) {
        if (vu[s]) continue;
        ++c;
        std::vector<int> pile{s};
        vu[s] = 1;
        while (!pile.empty()) {
            const int u = pile.back();
            pile.pop_back();
            for (int v : adj[u])
                if (!vu[v]) vu[v] = 1, pile.push_back(v);
        }
    }
    return c;
}

// The largest cost on the forest path from a to b, or nothing when they are not connected.
bool max_sur_chemin(const std::vector<std::vector<std::pair<int, double>>>& foret, int a, int b,
                    double& max) {
    std::vector<double> m(foret.size(), 0);
    std::vector<char> vu(foret.size(), 0);
    std::vector<int> pile{a};
    vu[a] = 1;
    m[a] = -kInf;
    while (!pile.empty()) {
        const int u = pile.back();
        pile.pop_back();
        if (u == b) {
            max = m[u];
            return true;
        }
        for (auto [v, w] : foret[u])
            if (!vu[v]) vu[v] = 1, m[v] = std::max(m[u], w), pile.push_back(v);
    }
    return false;
}

TEST(KruskalProperties, MinimumSpanningForestOverLabelClasses) {
    for (int k = 0; k < 200; ++k) {
        const std::uint64_t graine = 0x50524F5000ull + k;
        Rng r(graine);
        const Entree e = grand_graphe(r);
        const Etat s = netstage1::test::appelle_kruskal(&Kruskal, e);
        std::ostringstream trace;
        trace << "seed 0x" << std::hex << graine;
        SCOPED_TRACE(trace.str());

        const Classes cl = classes_de(e);
        // Candidates between label classes: both ends known, cost not NaN.
        struct Cand {
            int a, b;
            double w;
        };
        std::vector<Cand> cands;
        std::vector<std::pair<int, int>> quotient;
        for (int i = 0; i < e.nb_are; ++i) {
            const int pa = premiere_position(e, e.som1[i]), pb = premiere_position(e, e.som2[i]);
            if (pa < 0 || pb < 0 || std::isnan(e.poids[i])) continue;
            cands.push_back({cl.de_sommet[pa], cl.de_sommet[pb], e.poids[i]});
            quotient.emplace_back(cl.de_sommet[pa], cl.de_sommet[pb]);
        }
        const std::size_t lignes = netstage1::test::lignes_ecrites(s);
        ASSERT_EQ(lignes, static_cast<std::size_t>(cl.nb - nb_composantes(cl.nb, quotient)));

        // Each row is a candidate, joins two classes not yet joined, and costs no less than the
        // row before.
        std::vector<int> parent(cl.nb);
        for (int i = 0; i < cl.nb; ++i) parent[i] = i;
        auto racine = [&](int x) {
            while (parent[x] != x) x = parent[x];
            return x;
        };
        std::vector<std::vector<std::pair<int, double>>> foret(cl.nb);
        for (std::size_t i = 0; i < lignes; ++i) {
            bool candidat = false;
            for (int j = 0; j < e.nb_are && !candidat; ++j)
                candidat = e.som1[j] == s.res1[i] && e.som2[j] == s.res2[i] &&
                           std::bit_cast<std::uint64_t>(e.poids[j]) ==
                               std::bit_cast<std::uint64_t>(s.respoi[i]);
            ASSERT_TRUE(candidat) << "row " << i << " is not a candidate link";
            if (i > 0) {
                ASSERT_LE(s.respoi[i - 1], s.respoi[i]) << "row " << i;
            }
            const int a = cl.de_sommet[premiere_position(e, s.res1[i])];
            const int b = cl.de_sommet[premiere_position(e, s.res2[i])];
            ASSERT_NE(racine(a), racine(b)) << "row " << i << " closes a cycle";
            parent[racine(a)] = racine(b);
            foret[a].emplace_back(b, s.respoi[i]);
            foret[b].emplace_back(a, s.respoi[i]);
        }
        // Minimality: no candidate is cheaper than the dearest forest link on the path it spans.
        for (const Cand& c : cands) {
            if (c.a == c.b) continue;
            double max = 0;
            ASSERT_TRUE(max_sur_chemin(foret, c.a, c.b, max));
            ASSERT_LE(max, c.w) << "a cheaper link was left out";
        }
    }
}

TEST(PreKruskalProperties, LabelIsLargestIdentifierOfComponent) {
    for (int k = 0; k < 200; ++k) {
        const std::uint64_t graine = 0x4C41424500ull + k;
        Rng r(graine);
        const Entree e = grand_graphe(r);
        const Etat s = netstage1::test::appelle_prekruskal(&PreKruskal, e);

        // Vertex positions glued by links (at the first occurrence of each end) and by repeated
        // identifiers; the label is the largest identifier reached.
        const int n = e.nb_som;
        std::vector<std::vector<int>> adj(n);
        for (int i = 0; i < e.nb_are; ++i) {
            const int a = premiere_position(e, e.som1[i]), b = premiere_position(e, e.som2[i]);
            if (a >= 0 && b >= 0) adj[a].push_back(b), adj[b].push_back(a);
        }
        for (int i = 0; i < n; ++i) {
            const int p = premiere_position(e, e.lis_som[i]);
            if (p != i) adj[p].push_back(i), adj[i].push_back(p);
        }
        std::vector<int> comp(n, -1), max_id;
        for (int s0 = 0; s0 < n; ++s0) {
            if (comp[s0] >= 0) continue;
            const int c = static_cast<int>(max_id.size());
            max_id.push_back(INT_MIN);
            std::vector<int> pile{s0};
            comp[s0] = c;
            while (!pile.empty()) {
                const int u = pile.back();
                pile.pop_back();
                max_id[c] = std::max(max_id[c], e.lis_som[u]);
                for (int v : adj[u])
                    if (comp[v] < 0) comp[v] = c, pile.push_back(v);
            }
        }
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(s.lis_per[i], max_id[comp[i]])
                << "seed 0x" << std::hex << graine << std::dec << " vertex " << i;
        ASSERT_EQ(s.lis_som, e.lis_som);
    }
}

}  // namespace
