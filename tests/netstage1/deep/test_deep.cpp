// Deep and large inputs through the entry points: a chain of a million vertices on a thread with a
// 256 KiB stack (no walk may recurse per vertex), and a million candidate links, whose rows are
// checked against a plain sort-and-merge oracle written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

#include <netstage/netstage1.h>

#include "appel.h"
#include "rng.h"
#include "small_stack.h"

namespace {

using netstage1::test::Entree;
using netstage1::test::Etat;
using netstage::test::Rng;
using netstage::test::run_on_small_stack;

// Vertices 1 .. n, each its own component, and the chain links (i, i+1) in their input order with
// decreasing costs: the tree is the whole chain, dearest link last in the input, cheapest first.
Entree chaine(int n) {
    Entree e;
    e.nb_som = n;
    e.lis_som.resize(n);
    std::iota(e.lis_som.begin(), e.lis_som.end(), 1);
    e.lis_per = e.lis_som;
    e.nb_are = n - 1;
    for (int i = 1; i < n; ++i) {
        e.som1.push_back(i);
        e.som2.push_back(i + 1);
        e.poids.push_back(static_cast<double>(n - i));
    }
    return e;
}

TEST(SpanningTreeDeep, MillionVertexChainOnASmallStack) {
    const int n = 1000000;
    const Entree e = chaine(n);
    Etat k, p;
    ASSERT_TRUE(run_on_small_stack([&] {
        k = netstage1::test::appelle_kruskal(&Kruskal, e);
        p = netstage1::test::appelle_prekruskal(&PreKruskal, e);
    }));
    // Kruskal: every chain link, cheapest first, and the two spare rows untouched.
    ASSERT_EQ(netstage1::test::lignes_ecrites(k), static_cast<std::size_t>(n - 1));
    for (int r = 0; r < n - 1; ++r) {
        const int i = n - 1 - r;  // link (i, i+1) costs r + 1
        ASSERT_EQ(k.res1[r], i) << "row " << r;
        ASSERT_EQ(k.res2[r], i + 1) << "row " << r;
        ASSERT_EQ(k.respoi[r], static_cast<double>(r + 1)) << "row " << r;
    }
    // PreKruskal: one component, labelled with its largest identifier.
    ASSERT_EQ(std::count(p.lis_per.begin(), p.lis_per.end(), n), n);
    ASSERT_EQ(p.lis_som, e.lis_som);
}

// The tree an independent, plain Kruskal gives: links with both ends known and a cost that is not
// NaN, ranked by (cost, input index), accepted when their ends' label classes differ, at most
// nb_som-1 of them.
std::vector<std::pair<std::size_t, double>> oracle(const Entree& e) {
    std::unordered_map<int, int> premier, classe;
    for (int i = 0; i < e.nb_som; ++i) premier.emplace(e.lis_som[i], i);
    std::vector<int> parent;
    std::vector<int> de_sommet(e.nb_som);
    for (int i = 0; i < e.nb_som; ++i) {
        auto [it, nouveau] = classe.emplace(e.lis_per[i], static_cast<int>(parent.size()));
        if (nouveau) parent.push_back(static_cast<int>(parent.size()));
        de_sommet[i] = it->second;
    }
    const auto racine = [&parent](int x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    std::vector<std::size_t> ordre;
    for (std::size_t i = 0; i < static_cast<std::size_t>(e.nb_are); ++i)
        if (premier.count(e.som1[i]) && premier.count(e.som2[i]) && !std::isnan(e.poids[i]))
            ordre.push_back(i);
    std::sort(ordre.begin(), ordre.end(), [&e](std::size_t a, std::size_t b) {
        if (e.poids[a] < e.poids[b]) return true;
        if (e.poids[b] < e.poids[a]) return false;
        return a < b;
    });
    std::vector<std::pair<std::size_t, double>> arbre;
    for (std::size_t i : ordre) {
        if (arbre.size() + 1 >= static_cast<std::size_t>(e.nb_som)) break;
        const int a = racine(de_sommet[premier[e.som1[i]]]);
        const int b = racine(de_sommet[premier[e.som2[i]]]);
        if (a == b) continue;
        parent[a] = b;
        arbre.emplace_back(i, e.poids[i]);
    }
    return arbre;
}

// A million candidates over 100 000 vertices: many equal costs (so the order of ties over a long
// sort shows), some NaN costs and unknown ends, repeated identifiers and shared host labels.
TEST(SpanningTreeLarge, MillionCandidateLinks) {
    Rng r(0x4D494C4Cull);
    Entree e;
    e.nb_som = 100000;
    for (int i = 0; i < e.nb_som; ++i) {
        e.lis_som.push_back(r.chance(1, 50) ? r.range(0, 2 * e.nb_som) : 3 * i);
        e.lis_per.push_back(r.chance(1, 20) ? r.range(0, 99) : e.lis_som.back());
    }
    e.nb_are = 1000000;
    for (int i = 0; i < e.nb_are; ++i) {
        const int a = r.range(0, e.nb_som - 1);
        const int b = std::clamp(a + r.range(-50, 50), 0, e.nb_som - 1);
        e.som1.push_back(r.chance(1, 100) ? -5 : e.lis_som[a]);
        e.som2.push_back(e.lis_som[r.chance(1, 20) ? r.range(0, e.nb_som - 1) : b]);
        e.poids.push_back(r.chance(1, 100) ? NAN : static_cast<double>(r.range(0, 20)));
    }
    Etat s;
    ASSERT_TRUE(run_on_small_stack([&] { s = netstage1::test::appelle_kruskal(&Kruskal, e); }));
    const auto arbre = oracle(e);
    ASSERT_GT(arbre.size(), static_cast<std::size_t>(e.nb_som) / 2);
    ASSERT_EQ(netstage1::test::lignes_ecrites(s), arbre.size());
    for (std::size_t k = 0; k < arbre.size(); ++k) {
        const std::size_t i = arbre[k].first;
        ASSERT_EQ(s.res1[k], e.som1[i]) << "row " << k;
        ASSERT_EQ(s.res2[k], e.som2[i]) << "row " << k;
        ASSERT_EQ(s.respoi[k], arbre[k].second) << "row " << k;
    }
}

}  // namespace
