// bench_netstage3 -- Dijkstra on random geometric networks, host arrays in, rows out.
//
// A network of n points uniform in the unit square, linked when closer than a radius chosen for an
// average degree of about 8 (3.9 n links), links in random order, cost = distance; one link in ten
// has its cost rounded to a multiple of 1/64 and one in fifty repeats an earlier link. Vertex
// identifiers are a random permutation of 0 .. n-1, which lets Boost use an identifier as its
// vertex index directly (the most favourable conversion for Boost). Demands are random pairs of
// vertices. A third argument 1 makes every cost a whole number from 1 to 16 (the distance in
// sixteenths of the linking radius, rounded up), so that many paths have equal lengths; 2 adds to
// every length a random millionth of the radius, so that no two paths have (measured lengths).
//
// Every figure includes the conversion from and to the host's arrays:
// - Dijkstra: the entry point as a host calls it, its searches made ahead on the machine's cores.
// - DijkstraOneThread: the same call with every search on the caller's thread.
// - Model: the plain linked-list model of the tests, on the sizes it finishes in seconds.
// - Boost: an adjacency_list built from the same arrays (with its weight map), then one
//   dijkstra_shortest_paths per demand that stops when the destination is settled, the path's rows
//   collected, sorted, merged and written.
// - DijkstraNational: the entry point on the national design's shape (nearest.h): k = 6 nearest
//   links per point, arguments (n, demands, costs): demands 0 every point that is not a hub to its
//   nearest hub (0.99 n short demands), otherwise that many random pairs; costs 0 the lengths, 1
//   whole numbers (the length in sixteenths of the mean spacing 1 / sqrt(n), rounded, at least 1),
//   so that ties are everywhere.
//   DijkstraNationalOneThread: the same with every search on the caller's thread.
// The counter per_demand is the time per demand (seconds, with an SI prefix).
//
// With NETSTAGE_BENCH_HEAP=1 in the environment, the counter peak_MB is the largest heap in use
// during one call above what was in use before it (operator new is counted in this program, the
// library's allocations included). Take times from a run without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <tuple>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <netstage/netstage3.h>

#include "geometric.h"
#include "heap_count.h"
#include "lignes.h"
#include "nearest.h"
#include "parallele.h"
#include "reference.h"

namespace {

// ---- networks

struct Reseau {
    std::vector<int> lis_som;
    std::vector<int> lis_ar1, lis_ar2;
    std::vector<double> poids;
    std::vector<int> lis_sup1, lis_sup2;
    int nb_som = 0, nb_are = 0, nb_ar_sup = 0;
};

// Costs: 0 the lengths as made (a few rounded, ties among them), 1 whole numbers, 2 every length
// plus a random millionth of the radius, so that no two paths are of equal length, as in a table of
// measured lengths.
Reseau geometrique(int n, int demandes, int couts) {
    netstage::test::Rng r(0x6E657433ull + static_cast<std::uint64_t>(n));
    const auto below = [&r](std::size_t k) { return static_cast<std::size_t>(r.next() % k); };
    const double rayon = std::sqrt(8.0 / (M_PI * n));
    const netstage::bench::Geometrique geo = netstage::bench::geometrique(r, n, rayon, SIZE_MAX);
    const std::vector<int>& ids = geo.ids;
    Reseau g;
    g.nb_som = n;
    g.nb_are = static_cast<int>(geo.liens.size());
    g.lis_som = ids;
    for (const netstage::bench::LienGeo& l : geo.liens) {
        g.lis_ar1.push_back(l.a);
        g.lis_ar2.push_back(l.b);
        if (couts == 1) g.poids.push_back(std::max(1.0, std::ceil(16.0 * l.d / rayon)));
        else if (couts == 2) g.poids.push_back(l.d + 1e-6 * rayon * static_cast<double>(below(1 << 20)) / (1 << 20));
        else g.poids.push_back(l.d);
    }
    for (int k = 0; k < demandes; ++k) {
        g.lis_sup1.push_back(ids[below(static_cast<std::size_t>(n))]);
        g.lis_sup2.push_back(ids[below(static_cast<std::size_t>(n))]);
    }
    g.nb_ar_sup = demandes;
    return g;
}

// Arguments (n, demands, costs as geometrique takes them).
const Reseau& reseau(const benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), demandes = static_cast<int>(state.range(1));
    const int couts = static_cast<int>(state.range(2));
    static std::vector<std::tuple<int, int, int, Reseau>> cache;
    for (auto& [a, b, c, g] : cache)
        if (a == n && b == demandes && c == couts) return g;
    cache.emplace_back(n, demandes, couts, geometrique(n, demandes, couts));
    return std::get<3>(cache.back());
}

using netstage::bench::Lignes;

// Room for every row a call can write: two per link.
std::size_t place_lignes(const Reseau& g) { return 2 * static_cast<std::size_t>(g.nb_are) + 1; }

template <class F>
void mesure(benchmark::State& state, const Reseau& g, Lignes& l, F&& f) {
    std::int64_t pic = 0;
    for (auto _ : state) {
        l.marque();
        pic = std::max(pic, netstage::bench::heap_peak_of(f));
        benchmark::ClobberMemory();
    }
    netstage::bench::rapporte_pic(state, pic);
    state.counters["links"] = g.nb_are;
    state.counters["per_demand"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * g.nb_ar_sup,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    l.compte(state);
}

void BM_Dijkstra(benchmark::State& state) {
    Reseau g = reseau(state);
    Lignes l(place_lignes(g));
    mesure(state, g, l, [&] {
        Dijkstra(g.lis_ar1.data(), g.lis_ar2.data(), g.poids.data(), g.lis_som.data(),
                 l.res1.data(), l.res2.data(), l.respoi.data(), g.lis_sup1.data(),
                 g.lis_sup2.data(), g.nb_som, g.nb_are, g.nb_ar_sup);
    });
}

// The same call with every search on the caller's thread, as before the searches ahead.
void BM_DijkstraOneThread(benchmark::State& state) {
    Reseau g = reseau(state);
    Lignes l(place_lignes(g));
    mesure(state, g, l, [&] {
        netstage3::dijkstra(g.lis_ar1.data(), g.lis_ar2.data(), g.poids.data(), g.lis_som.data(),
                            l.res1.data(), l.res2.data(), l.respoi.data(), g.lis_sup1.data(),
                            g.lis_sup2.data(), g.nb_som, g.nb_are, g.nb_ar_sup, netstage3::Parallelisme{-1});
    });
}

// Arguments (n, demands, costs) as BM_DijkstraNational takes them.
const Reseau& reseau_national(const benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), demandes = static_cast<int>(state.range(1));
    const int couts = static_cast<int>(state.range(2));
    static std::vector<std::tuple<int, int, int, Reseau>> cache;
    for (auto& [a, b, c, g] : cache)
        if (a == n && b == demandes && c == couts) return g;
    netstage::test::Rng r(0x6E617469ull + static_cast<std::uint64_t>(n));
    const netstage::bench::PlusProches p = netstage::bench::plus_proches(r, n, 6);
    Reseau g;
    g.nb_som = n;
    g.lis_som = p.ids;
    const double echelle = 16.0 * std::sqrt(static_cast<double>(n));
    for (std::size_t i = 0; i < p.liens.size(); ++i) {
        g.lis_ar1.push_back(p.ids[static_cast<std::size_t>(p.liens[i].first)]);
        g.lis_ar2.push_back(p.ids[static_cast<std::size_t>(p.liens[i].second)]);
        g.poids.push_back(couts == 1 ? std::max(1.0, std::round(echelle * p.longueurs[i])) : p.longueurs[i]);
    }
    g.nb_are = static_cast<int>(g.poids.size());
    if (demandes == 0) {
        for (const auto& [a, h] : p.vers_pivot) {
            g.lis_sup1.push_back(p.ids[static_cast<std::size_t>(a)]);
            g.lis_sup2.push_back(p.ids[static_cast<std::size_t>(h)]);
        }
    } else {
        for (int k = 0; k < demandes; ++k) {
            g.lis_sup1.push_back(p.ids[r.next() % static_cast<std::uint64_t>(n)]);
            g.lis_sup2.push_back(p.ids[r.next() % static_cast<std::uint64_t>(n)]);
        }
    }
    g.nb_ar_sup = static_cast<int>(g.lis_sup1.size());
    cache.emplace_back(n, demandes, couts, std::move(g));
    return std::get<3>(cache.back());
}

void BM_DijkstraNational(benchmark::State& state) {
    const Reseau& g = reseau_national(state);
    Lignes l(place_lignes(g));
    mesure(state, g, l, [&] {
        Dijkstra(const_cast<int*>(g.lis_ar1.data()), const_cast<int*>(g.lis_ar2.data()),
                 const_cast<double*>(g.poids.data()), const_cast<int*>(g.lis_som.data()), l.res1.data(),
                 l.res2.data(), l.respoi.data(), const_cast<int*>(g.lis_sup1.data()),
                 const_cast<int*>(g.lis_sup2.data()), g.nb_som, g.nb_are, g.nb_ar_sup);
    });
}

// The same call with every search on the caller's thread.
void BM_DijkstraNationalOneThread(benchmark::State& state) {
    const Reseau& g = reseau_national(state);
    Lignes l(place_lignes(g));
    mesure(state, g, l, [&] {
        netstage3::dijkstra(const_cast<int*>(g.lis_ar1.data()), const_cast<int*>(g.lis_ar2.data()),
                            const_cast<double*>(g.poids.data()), const_cast<int*>(g.lis_som.data()),
                            l.res1.data(), l.res2.data(), l.respoi.data(), const_cast<int*>(g.lis_sup1.data()),
                            const_cast<int*>(g.lis_sup2.data()), g.nb_som, g.nb_are, g.nb_ar_sup,
                            netstage3::Parallelisme{-1});
    });
}

void tailles_nationales(benchmark::internal::Benchmark* b) {
    for (int couts : {0, 1})
        for (int n : {10000, 100000, 1000000}) b->Args({n, 0, couts})->Args({n, 10000, couts});
    // At 10^6 points 10^4 random demands take about half an hour: a few hundred show the rate.
    b->Args({1000000, 300, 0});
    // Two demands, on the caller's thread: mostly the setup and the two searches.
    b->Args({1000000, 2, 0});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

void BM_Model(benchmark::State& state) {
    Reseau g = reseau(state);
    Lignes l(place_lignes(g));
    mesure(state, g, l, [&] {
        ref3::Dijkstra(g.lis_ar1.data(), g.lis_ar2.data(), g.poids.data(), g.lis_som.data(),
                       l.res1.data(), l.res2.data(), l.respoi.data(), g.lis_sup1.data(),
                       g.lis_sup2.data(), g.nb_som, g.nb_are, g.nb_ar_sup);
    });
}

// ---- Boost Graph Library

using Graphe = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                     boost::property<boost::edge_weight_t, double>>;
using Sommet = boost::graph_traits<Graphe>::vertex_descriptor;

struct Arrivee {};  // thrown when the destination is settled

struct Arret : boost::default_dijkstra_visitor {
    Sommet destination;
    void finish_vertex(Sommet u, const Graphe&) const {
        if (u == destination) throw Arrivee{};
    }
};

void BM_Boost(benchmark::State& state) {
    Reseau g = reseau(state);
    Lignes l(place_lignes(g));
    mesure(state, g, l, [&] {
        Graphe gr(static_cast<std::size_t>(g.nb_som));
        for (int k = 0; k < g.nb_are; ++k) boost::add_edge(g.lis_ar1[k], g.lis_ar2[k], g.poids[k], gr);
        const std::size_t n = boost::num_vertices(gr);
        std::vector<Sommet> pred(n);
        std::vector<double> dist(n);
        auto poids = boost::get(boost::edge_weight, gr);
        struct Ligne {
            int a, b;
            double p;
        };
        std::vector<Ligne> lignes;
        for (int k = 0; k < g.nb_ar_sup; ++k) {
            const Sommet s = static_cast<Sommet>(g.lis_sup1[k]), d = static_cast<Sommet>(g.lis_sup2[k]);
            Arret vis;
            vis.destination = d;
            bool atteint = false;
            try {
                boost::dijkstra_shortest_paths(gr, s,
                                               boost::predecessor_map(pred.data())
                                                   .distance_map(dist.data())
                                                   .visitor(vis));
            } catch (const Arrivee&) {
                atteint = true;
            }
            if (!atteint || s == d) continue;
            for (Sommet v = d; v != s; v = pred[v]) {
                // The cheapest of the links between v and its predecessor.
                double c = 0;
                bool premier = true;
                for (auto [e, fin] = boost::out_edges(v, gr); e != fin; ++e)
                    if (boost::target(*e, gr) == pred[v] && (premier || poids[*e] < c)) {
                        c = poids[*e];
                        premier = false;
                    }
                lignes.push_back({static_cast<int>(v), static_cast<int>(pred[v]), c});
            }
        }
        std::stable_sort(lignes.begin(), lignes.end(), [](const Ligne& x, const Ligne& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        });
        lignes.erase(std::unique(lignes.begin(), lignes.end(),
                                 [](const Ligne& x, const Ligne& y) { return x.a == y.a && x.b == y.b; }),
                     lignes.end());
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            l.res1[i] = lignes[i].a;
            l.res2[i] = lignes[i].b;
            l.respoi[i] = lignes[i].p;
        }
    });
}

void tailles(benchmark::internal::Benchmark* b) {
    for (int couts : {0, 1, 2}) {
        b->Args({1000, 1, couts})->Args({1000, 100, couts})->Args({1000, 10000, couts});
        b->Args({10000, 1, couts})->Args({10000, 100, couts})->Args({10000, 1000, couts});
        b->Args({100000, 1, couts})->Args({100000, 10, couts})->Args({100000, 100, couts});
        b->Args({100000, 1000, couts});
        b->Args({1000000, 1, couts})->Args({1000000, 10, couts});
    }
    b->Unit(benchmark::kMillisecond);
}

void tailles_modele(benchmark::internal::Benchmark* b) {
    b->Args({1000, 1, 0})->Args({1000, 10, 0})->Args({10000, 1, 0});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Dijkstra)->Apply(tailles);
BENCHMARK(BM_DijkstraOneThread)->Apply(tailles);
BENCHMARK(BM_Boost)->Apply(tailles);
BENCHMARK(BM_DijkstraNational)->Apply(tailles_nationales);
BENCHMARK(BM_DijkstraNationalOneThread)->Apply(tailles_nationales);
BENCHMARK(BM_Model)->Apply(tailles_modele)->Iterations(1);

BENCHMARK_MAIN();
