// bench_netstage1 -- Kruskal and PreKruskal on random geometric graphs, host arrays in, rows out.
//
// A graph of m links: m/4 points uniform in the unit square, linked when closer than a radius
// chosen for about m pairs, links in random order, cost = distance; one link in ten has its cost
// rounded to a multiple of 1/64 and one in fifty repeats an earlier link, so there are exact ties.
// Vertex identifiers are a random permutation of 0 .. n-1, which lets Boost use an identifier as
// its vertex index directly (the most favourable conversion for Boost).
//
// Every figure includes the conversion from and to the host's arrays:
// - Kruskal / PreKruskal: the entry points as a host calls them.
// - Model: the plain linked-list model of the tests (quadratic), on the sizes it finishes quickly.
// - Boost: an adjacency_list built from the same arrays (with its weight map), then
//   kruskal_minimum_spanning_tree and the rows written; or connected_components and the labels
//   written as the largest identifier of each component.
//
// With NETSTAGE_BENCH_HEAP=1 in the environment, the counter peak_MB is the largest heap in use
// during one call above what was in use before it (operator new is counted in this program, the
// library's allocations included). The counting slows allocation-heavy code, Boost's most: take
// times from a run without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/connected_components.hpp>
#include <boost/graph/kruskal_min_spanning_tree.hpp>

#include <netstage/netstage1.h>

#include "geometric.h"
#include "heap_count.h"
#include "lignes.h"
#include "plancher.h"
#include "reference.h"

namespace {

// Runs f once per benchmark iteration and reports the heap peak of one call.
template <class F>
void mesure(benchmark::State& state, F&& f) {
    std::int64_t pic = 0;
    for (auto _ : state) {
        pic = std::max(pic, netstage::bench::heap_peak_of(f));
        benchmark::ClobberMemory();
    }
    netstage::bench::rapporte_pic(state, pic);
    state.counters["links"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}


// ---- graphs

struct Graphe {
    std::vector<int> lis_som, lis_per;
    std::vector<int> som1, som2;
    std::vector<double> poids;
    int nb_som = 0, nb_are = 0;
};

// Counter links: the number of candidate links of the graph measured.
void compte_liens(benchmark::State& state, const Graphe& g) { state.counters["links"] = g.nb_are; }

Graphe geometrique(int m) {
    netstage::test::Rng r(0x6E657431ull + static_cast<std::uint64_t>(m));
    const int n = std::max(8, m / 4);
    // About m pairs closer than the radius (a little more, then cut to m).
    const double rayon = std::sqrt(2.0 * m / (M_PI * double(n) * n)) * 1.08;
    const netstage::bench::Geometrique geo =
        netstage::bench::geometrique(r, n, rayon, static_cast<std::size_t>(m));
    Graphe g;
    g.nb_som = n;
    g.nb_are = static_cast<int>(geo.liens.size());
    g.lis_som = geo.ids;
    g.lis_per = geo.ids;  // every point its own component
    for (const netstage::bench::LienGeo& l : geo.liens) {
        g.som1.push_back(l.a);
        g.som2.push_back(l.b);
        g.poids.push_back(l.d);
    }
    return g;
}

const Graphe& graphe(int m) {
    static std::vector<std::pair<int, Graphe>> cache;
    for (auto& [k, g] : cache)
        if (k == m) return g;
    cache.emplace_back(m, geometrique(m));
    return cache.back().second;
}

// n points and 3.5 n links, the same construction; with `entier`, every cost is a whole number:
// the distance in metres in a square of 100 km (so many links of equal cost).
Graphe geometrique_points(int n, bool entier) {
    netstage::test::Rng r(0x6E657431ull + static_cast<std::uint64_t>(n) * 7);
    const std::size_t m = static_cast<std::size_t>(3.5 * n);
    const double rayon = std::sqrt(2.0 * double(m) / (M_PI * double(n) * n)) * 1.08;
    const netstage::bench::Geometrique geo = netstage::bench::geometrique(r, n, rayon, m);
    Graphe g;
    g.nb_som = n;
    g.nb_are = static_cast<int>(geo.liens.size());
    g.lis_som = geo.ids;
    g.lis_per = geo.ids;
    for (const netstage::bench::LienGeo& l : geo.liens) {
        g.som1.push_back(l.a);
        g.som2.push_back(l.b);
        g.poids.push_back(entier ? std::round(l.d * 1e5) : l.d);
    }
    return g;
}

// Arguments (n, entier) name a graph of geometrique_points.
const Graphe& graphe_points(const benchmark::State& state) {
    static std::vector<std::pair<std::int64_t, Graphe>> cache;
    const std::int64_t k = state.range(0) * 2 + state.range(1);
    for (auto& [c, g] : cache)
        if (c == k) return g;
    cache.emplace_back(k, geometrique_points(static_cast<int>(state.range(0)), state.range(1) != 0));
    return cache.back().second;
}

using netstage::bench::Lignes;

// Room for a tree's rows: nb_som - 1.
std::size_t place_arbre(const Graphe& g) { return static_cast<std::size_t>(std::max(g.nb_som - 1, 1)); }

// Distinct labels: the number of components.
void compte_labels(benchmark::State& state, std::vector<int> labels) {
    std::sort(labels.begin(), labels.end());
    state.counters["components"] =
        static_cast<double>(std::unique(labels.begin(), labels.end()) - labels.begin());
}

// ---- netstage1

void kruskal(benchmark::State& state, const Graphe& g) {
    Lignes l(place_arbre(g));
    mesure(state, [&] {
        Kruskal(const_cast<int*>(g.lis_som.data()), const_cast<int*>(g.lis_per.data()),
                l.res1.data(), l.res2.data(), l.respoi.data(), const_cast<int*>(g.som1.data()),
                const_cast<int*>(g.som2.data()), const_cast<double*>(g.poids.data()), g.nb_som,
                g.nb_are);
    });
    l.compte(state);
    compte_liens(state, g);
}
void BM_Kruskal(benchmark::State& state) { kruskal(state, graphe(static_cast<int>(state.range(0)))); }
void BM_KruskalPoints(benchmark::State& state) { kruskal(state, graphe_points(state)); }

// The floor (plancher.h) on the same graphs.
void BM_FloorKruskalPoints(benchmark::State& state) {
    const Graphe& g = graphe_points(state);
    Lignes l(place_arbre(g));
    mesure(state, [&] {
        netstage::bench::plancher_kruskal(g.lis_som.data(), l.res1.data(), l.res2.data(),
                                          l.respoi.data(), g.som1.data(), g.som2.data(),
                                          g.poids.data(), g.nb_som, g.nb_are);
    });
    l.compte(state);
    compte_liens(state, g);
}

void pre_kruskal(benchmark::State& state, Graphe g) {
    mesure(state, [&] {
        PreKruskal(g.lis_som.data(), g.lis_per.data(), g.som1.data(), g.som2.data(),
                   g.poids.data(), g.nb_som, g.nb_are);
    });
    compte_labels(state, g.lis_per);
    compte_liens(state, g);
}
void BM_PreKruskal(benchmark::State& state) { pre_kruskal(state, graphe(static_cast<int>(state.range(0)))); }
void BM_PreKruskalPoints(benchmark::State& state) { pre_kruskal(state, graphe_points(state)); }

// ---- the plain model

void BM_ModelKruskal(benchmark::State& state) {
    Graphe g = graphe(static_cast<int>(state.range(0)));
    Lignes l(place_arbre(g));
    mesure(state, [&] {
        ref1::Kruskal(g.lis_som.data(), g.lis_per.data(), l.res1.data(), l.res2.data(),
                      l.respoi.data(), g.som1.data(), g.som2.data(), g.poids.data(), g.nb_som,
                      g.nb_are);
    });
    l.compte(state);
}

void BM_ModelPreKruskal(benchmark::State& state) {
    Graphe g = graphe(static_cast<int>(state.range(0)));
    mesure(state, [&] {
        ref1::PreKruskal(g.lis_som.data(), g.lis_per.data(), g.som1.data(), g.som2.data(),
                         g.poids.data(), g.nb_som, g.nb_are);
    });
    compte_labels(state, g.lis_per);
}

// ---- Boost Graph Library

using GrapheBoostPoids =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                          boost::property<boost::edge_weight_t, double>>;
using GrapheBoost = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;

// The Boost graph of g's links, identifiers as vertex indices (with the costs as edge weights when
// the graph type has them).
template <class G>
G graphe_boost(const Graphe& g) {
    std::vector<std::pair<int, int>> bouts(g.nb_are);
    for (int i = 0; i < g.nb_are; ++i) bouts[i] = {g.som1[i], g.som2[i]};
    if constexpr (std::is_same_v<G, GrapheBoostPoids>)
        return G(bouts.begin(), bouts.end(), g.poids.begin(), g.nb_som);
    else
        return G(bouts.begin(), bouts.end(), g.nb_som);
}

void boost_kruskal(benchmark::State& state, const Graphe& g) {
    Lignes l(place_arbre(g));
    mesure(state, [&] {
        const GrapheBoostPoids bg = graphe_boost<GrapheBoostPoids>(g);
        using Edge = boost::graph_traits<GrapheBoostPoids>::edge_descriptor;
        std::vector<Edge> arbre;
        arbre.reserve(g.nb_som);
        boost::kruskal_minimum_spanning_tree(bg, std::back_inserter(arbre));
        auto poids = boost::get(boost::edge_weight, bg);
        for (std::size_t i = 0; i < arbre.size(); ++i) {
            l.res1[i] = static_cast<int>(boost::source(arbre[i], bg));
            l.res2[i] = static_cast<int>(boost::target(arbre[i], bg));
            l.respoi[i] = poids[arbre[i]];
        }
    });
    l.compte(state);
    compte_liens(state, g);
}
void BM_BoostKruskal(benchmark::State& state) {
    boost_kruskal(state, graphe(static_cast<int>(state.range(0))));
}
void BM_BoostKruskalPoints(benchmark::State& state) { boost_kruskal(state, graphe_points(state)); }

// Boost's algorithm alone, on a graph built before the clock starts: a stricter bar than the
// host's view above, for reference.
void BM_BoostKruskalAlgorithmOnly(benchmark::State& state) {
    Graphe g = graphe(static_cast<int>(state.range(0)));
    const GrapheBoostPoids bg = graphe_boost<GrapheBoostPoids>(g);
    using Edge = boost::graph_traits<GrapheBoostPoids>::edge_descriptor;
    std::vector<Edge> arbre;
    arbre.reserve(g.nb_som);
    mesure(state, [&] {
        arbre.clear();
        boost::kruskal_minimum_spanning_tree(bg, std::back_inserter(arbre));
    });
    state.counters["rows"] = static_cast<double>(arbre.size());
}

void BM_BoostComponentsAlgorithmOnly(benchmark::State& state) {
    Graphe g = graphe(static_cast<int>(state.range(0)));
    const GrapheBoost bg = graphe_boost<GrapheBoost>(g);
    std::vector<int> comp(g.nb_som);
    int nb = 0;
    mesure(state, [&] { nb = boost::connected_components(bg, comp.data()); });
    state.counters["components"] = nb;
}

void boost_components(benchmark::State& state, Graphe g) {
    mesure(state, [&] {
        const GrapheBoost bg = graphe_boost<GrapheBoost>(g);
        std::vector<int> comp(g.nb_som);
        const int nb = boost::connected_components(bg, comp.data());
        std::vector<int> max_id(nb, INT32_MIN);
        for (int v = 0; v < g.nb_som; ++v) max_id[comp[v]] = std::max(max_id[comp[v]], v);
        for (int k = 0; k < g.nb_som; ++k) g.lis_per[k] = max_id[comp[g.lis_som[k]]];
    });
    compte_labels(state, g.lis_per);
    compte_liens(state, g);
}
void BM_BoostComponents(benchmark::State& state) {
    boost_components(state, graphe(static_cast<int>(state.range(0))));
}
void BM_BoostComponentsPoints(benchmark::State& state) { boost_components(state, graphe_points(state)); }

void tailles(benchmark::internal::Benchmark* b) {
    for (int m : {1000, 10000, 100000, 1000000}) b->Arg(m);
    b->Unit(benchmark::kMillisecond);
}
// The model is quadratic: its Kruskal takes about 15 s at 30000 links, its PreKruskal 1 s.
// (points, whole-number costs): 10^4 .. 10^6 points and 3.5 links per point.
void tailles_points(benchmark::internal::Benchmark* b) {
    for (int n : {10000, 100000, 1000000})
        for (int entier : {0, 1}) b->Args({n, entier});
    b->Unit(benchmark::kMillisecond);
}
void tailles_points_reelles(benchmark::internal::Benchmark* b) {
    for (int n : {10000, 100000, 1000000}) b->Args({n, 0});
    b->Unit(benchmark::kMillisecond);
}
void tailles_modele_kruskal(benchmark::internal::Benchmark* b) {
    for (int m : {1000, 3000, 10000}) b->Arg(m);
    b->Unit(benchmark::kMillisecond);
}
void tailles_modele_pre(benchmark::internal::Benchmark* b) {
    for (int m : {1000, 3000, 10000, 30000}) b->Arg(m);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Kruskal)->Apply(tailles);
BENCHMARK(BM_BoostKruskal)->Apply(tailles);
BENCHMARK(BM_PreKruskal)->Apply(tailles);
BENCHMARK(BM_BoostComponents)->Apply(tailles);
BENCHMARK(BM_BoostKruskalAlgorithmOnly)->Apply(tailles);
BENCHMARK(BM_BoostComponentsAlgorithmOnly)->Apply(tailles);
BENCHMARK(BM_KruskalPoints)->Apply(tailles_points);
BENCHMARK(BM_FloorKruskalPoints)->Apply(tailles_points);
BENCHMARK(BM_BoostKruskalPoints)->Apply(tailles_points);
BENCHMARK(BM_PreKruskalPoints)->Apply(tailles_points_reelles);
BENCHMARK(BM_BoostComponentsPoints)->Apply(tailles_points_reelles);
BENCHMARK(BM_ModelKruskal)->Apply(tailles_modele_kruskal);
BENCHMARK(BM_ModelPreKruskal)->Apply(tailles_modele_pre);

}  // namespace

BENCHMARK_MAIN();
