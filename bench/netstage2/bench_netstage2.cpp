// bench_netstage2 -- Bouclage on tree-plus-candidates networks, host arrays in, rows out.
//
// A network of n points: points uniform in the unit square; the candidates link each point to its
// 4 nearest neighbours (each pair once, cost = distance); the current network is the Kruskal tree
// over the candidates (netstage1); the available links are the candidates not in the tree, in
// candidate order. Every point has sup 1 with probability 1/10 and a taille uniform in 1..100.
// Two tables of looping parameters:
// - Scenario (BM_Library, BM_Literal), the developers' configuration: score by secured taille
//   (entry 7 = 0) per unit of cost (entry 10 = 1), scenario 1 on at 60 % of the points secured;
// - Default (BM_LibraryDefault, BM_LiteralDefault): every entry 0, that is score by secured taille,
//   the gain itself, no stop scenario: the looping goes on until no candidate is available;
// - Setup (BM_LibrarySetup): scenario 1 at 0 %, which stops before the first link: what a call
//   costs besides the links it adds.
//
// - Library: the library's looping computation (netstage2_core: the code libnetstage2.so exports
//   as Bouclage), with its counters.
// - Literal: the test model (linked lists walked from the head, recursion, bubble sorts, a full
//   rebuild after every added link), on the sizes it finishes in seconds.
// - BoostKruskal: the Boost Graph Library's kruskal_minimum_spanning_tree over the same network's
//   links (current and available), the adjacency_list built from the host's arrays in the timing:
//   a yardstick of the machine in the same run.
// Before timing, each size is run through the literal model (up to 3,000 points) and through the
// library's full-rebuild mode (up to 2x10^4 points, or NETSTAGE_BENCH_REBUILD_MAX), and the rows
// compared element by element, weights bit for bit; a difference stops the benchmark with an error.
// Counters: links = rows written; s_per_link = time of one call divided by the rows it wrote;
// full_share = share of the added links after which the analysis ran in full; touched_per_link =
// points brought onto the main loop or walked again per added link; with
// NETSTAGE_BENCH_HEAP=1 in the environment, peak_MB and B_per_link, the largest heap in use during
// one call above what was in use before it, in all and per link of the input (current and
// available); take times from a run without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/kruskal_min_spanning_tree.hpp>

#include <netstage/netstage1.h>
#include <netstage/netstage2.h>

#include "bouclage.h"
#include "heap_count.h"
#include "lignes.h"
#include "reference.h"
#include "rng.h"

namespace {

struct Reseau {
    std::vector<int> id, sup, taille;
    std::vector<int> c1, c2;
    std::vector<double> cp;
    std::vector<int> d1, d2;
    std::vector<double> dp;
    std::vector<int> param;
};

enum class Table { Scenario, Default, Setup };

Reseau construit(int n, Table table, std::uint64_t graine) {
    netstage::test::Rng r(graine);
    std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = r.unit(), y[static_cast<std::size_t>(i)] = r.unit();
    Reseau res;
    for (int i = 0; i < n; ++i) {
        res.id.push_back(i + 1);
        res.sup.push_back(r.chance(1, 10) ? 1 : 0);
        res.taille.push_back(r.range(1, 100));
    }
    // The 4 nearest neighbours of every point, through a grid of about 2 points per cell.
    const int g = std::max(1, static_cast<int>(std::sqrt(n / 2.0)));
    std::vector<std::vector<int>> cellules(static_cast<std::size_t>(g * g));
    auto cellule = [g](double v) { return std::min(g - 1, static_cast<int>(v * g)); };
    for (int i = 0; i < n; ++i)
        cellules[static_cast<std::size_t>(cellule(y[static_cast<std::size_t>(i)]) * g + cellule(x[static_cast<std::size_t>(i)]))].push_back(i);
    std::vector<int> s1, s2;
    std::vector<double> sp;
    std::map<std::pair<int, int>, bool> vu;
    for (int i = 0; i < n; ++i) {
        const double xi = x[static_cast<std::size_t>(i)], yi = y[static_cast<std::size_t>(i)];
        std::vector<std::pair<double, int>> proches;
        for (int rayon = 1; proches.size() < 4 && rayon <= g; ++rayon) {
            proches.clear();
            const int cx = cellule(xi), cy = cellule(yi);
            for (int a = std::max(0, cy - rayon); a <= std::min(g - 1, cy + rayon); ++a)
                for (int b = std::max(0, cx - rayon); b <= std::min(g - 1, cx + rayon); ++b)
                    for (int j : cellules[static_cast<std::size_t>(a * g + b)])
                        if (j != i)
                            proches.push_back({std::hypot(x[static_cast<std::size_t>(j)] - xi, y[static_cast<std::size_t>(j)] - yi), j});
        }
        std::sort(proches.begin(), proches.end());
        for (std::size_t k = 0; k < std::min<std::size_t>(4, proches.size()); ++k) {
            const int j = proches[k].second;
            if (vu.emplace(std::make_pair(std::min(i, j), std::max(i, j)), true).second) {
                s1.push_back(i + 1);
                s2.push_back(j + 1);
                sp.push_back(proches[k].first);
            }
        }
    }
    // The current network: Kruskal's tree over the candidates.
    std::vector<int> som = res.id, per = res.id;
    std::vector<int> r1(static_cast<std::size_t>(n)), r2(static_cast<std::size_t>(n));
    std::vector<double> rp(static_cast<std::size_t>(n), std::numeric_limits<double>::quiet_NaN());
    Kruskal(som.data(), per.data(), r1.data(), r2.data(), rp.data(), s1.data(), s2.data(), sp.data(), n,
            static_cast<int>(s1.size()));
    std::map<std::pair<int, int>, bool> arbre;
    for (int k = 0; k + 1 < n && !std::isnan(rp[static_cast<std::size_t>(k)]); ++k) {
        res.c1.push_back(r1[static_cast<std::size_t>(k)]);
        res.c2.push_back(r2[static_cast<std::size_t>(k)]);
        res.cp.push_back(rp[static_cast<std::size_t>(k)]);
        arbre[{std::min(r1[static_cast<std::size_t>(k)], r2[static_cast<std::size_t>(k)]), std::max(r1[static_cast<std::size_t>(k)], r2[static_cast<std::size_t>(k)])}] = true;
    }
    for (std::size_t k = 0; k < s1.size(); ++k) {
        if (arbre.count({std::min(s1[k], s2[k]), std::max(s1[k], s2[k])})) continue;
        res.d1.push_back(s1[k]);
        res.d2.push_back(s2[k]);
        res.dp.push_back(sp[k]);
    }
    res.param.assign(NETSTAGE2_PARAM_COUNT, 0);
    if (table == Table::Default) return res;
    if (table == Table::Setup) {
        res.param[NETSTAGE2_STOP_POINTS] = 1;  // scenario 1 at 0 %: stops before the first link
        return res;
    }
    res.param[NETSTAGE2_STOP_POINTS] = 1;
    res.param[NETSTAGE2_STOP_POINTS_PCT] = 60;
    res.param[NETSTAGE2_SCORE_POINTS] = 0;  // score by taille
    res.param[NETSTAGE2_PER_WEIGHT] = 1;
    return res;
}

struct Lignes {
    std::vector<int> id1, id2;
    std::vector<double> poi;
};

using BouclageFn = void (*)(int*, int*, int*, int*, int*, double*, int*, int*, double*, int*, int*,
                            double*, int*, int, int, int);

// One call as a host makes it; returns the number of rows written.
int lance(BouclageFn f, Reseau& r, Lignes& l) {
    const std::size_t m = r.d1.size();
    l.id1.assign(m + 1, -1);
    l.id2.assign(m + 1, -1);
    l.poi.assign(m + 1, -1.0);
    f(r.id.data(), r.sup.data(), r.taille.data(), r.c1.data(), r.c2.data(), r.cp.data(), r.d1.data(),
      r.d2.data(), r.dp.data(), l.id1.data(), l.id2.data(), l.poi.data(), r.param.data(),
      static_cast<int>(r.id.size()), static_cast<int>(r.c1.size()), static_cast<int>(m));
    int n = 0;
    while (static_cast<std::size_t>(n) < m && l.id1[static_cast<std::size_t>(n)] != -1) ++n;
    return n;
}

netstage2::Mode_bouclage mode_bib;
netstage2::Compteurs_bouclage compteurs_bib;

void bibliotheque(int* a, int* b, int* c, int* d, int* e, double* f, int* g, int* h, double* i,
                  int* j, int* k, double* l, int* m, int n, int o, int p) {
    netstage2::bouclage(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, mode_bib, &compteurs_bib);
}

bool memes(const Lignes& a, const Lignes& b) {
    if (a.id1 != b.id1 || a.id2 != b.id2) return false;
    for (std::size_t k = 0; k < a.poi.size(); ++k)
        if (std::bit_cast<std::uint64_t>(a.poi[k]) != std::bit_cast<std::uint64_t>(b.poi[k])) return false;
    return true;
}

// The largest size the literal model is run at, and the full rebuild (by default).
constexpr int kLitteralMax = 3000;
constexpr int kReconstructionMax = 20000;

int reconstruction_max() {
    const char* v = std::getenv("NETSTAGE_BENCH_REBUILD_MAX");
    return v ? std::atoi(v) : kReconstructionMax;
}

// The networks of one size are the same under both tables (the seed depends on the size only).
Reseau& reseau(int n, Table table) {
    static std::map<std::pair<int, Table>, Reseau> cache;
    const auto cle = std::make_pair(n, table);
    auto it = cache.find(cle);
    if (it == cache.end()) it = cache.emplace(cle, construit(n, table, 0x6e657432ull + static_cast<std::uint64_t>(n))).first;
    return it->second;
}

// The rows of the literal model or of the full rebuild, computed once per size and table.
bool lignes_verifiees(int n, Table table, Reseau& r, benchmark::State& state) {
    static std::map<std::pair<int, Table>, bool> faits;
    const auto cle = std::make_pair(n, table);
    if (faits.count(cle)) return faits[cle];
    Lignes bib;
    mode_bib = {};
    lance(&bibliotheque, r, bib);
    bool ok = true;
    if (n <= kLitteralMax) {
        Lignes lit;
        lance(&ref2::Bouclage, r, lit);
        ok = ok && memes(bib, lit);
    }
    if (n <= reconstruction_max()) {
        Lignes rec;
        mode_bib.reconstruction = true;
        lance(&bibliotheque, r, rec);
        mode_bib = {};
        ok = ok && memes(bib, rec);
    }
    if (!ok) state.SkipWithError("rows differ from the literal model or the full rebuild");
    return faits[cle] = ok;
}

void mesure(benchmark::State& state, BouclageFn f, Table table) {
    const int n = static_cast<int>(state.range(0));
    Reseau& r = reseau(n, table);
    Lignes l;
    if (f == &bibliotheque && !lignes_verifiees(n, table, r, state)) return;
    int liens = 0;
    std::int64_t pic = 0;
    // The output arrays are allocated before the measured calls.
    l.id1.resize(r.d1.size() + 1);
    l.id2.resize(r.d1.size() + 1);
    l.poi.resize(r.d1.size() + 1);
    mode_bib = {};
    for (auto _ : state) {
        compteurs_bib = {};
        pic = std::max(pic, netstage::bench::heap_peak_of([&] { liens = lance(f, r, l); }));
        benchmark::DoNotOptimize(l.id1.data());
    }
    netstage::bench::rapporte_pic(state, pic);
    const double entree = static_cast<double>(r.c1.size() + r.d1.size());
    if (netstage::bench::heap_counting()) state.counters["B_per_link"] = static_cast<double>(pic) / entree;
    state.counters["points"] = n;
    state.counters["available"] = static_cast<double>(r.d1.size());
    state.counters["links"] = liens;
    state.counters["s_per_link"] = benchmark::Counter(liens, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
    if (f == &bibliotheque && compteurs_bib.liens_ajoutes > 0) {
        const double ajoutes = static_cast<double>(compteurs_bib.liens_ajoutes);
        state.counters["full_share"] = static_cast<double>(compteurs_bib.recalculs) / ajoutes;
        state.counters["touched_per_link"] = static_cast<double>(compteurs_bib.touches) / ajoutes;
    }
}

void BM_Library(benchmark::State& state) { mesure(state, &bibliotheque, Table::Scenario); }
void BM_Literal(benchmark::State& state) { mesure(state, &ref2::Bouclage, Table::Scenario); }
void BM_LibraryDefault(benchmark::State& state) { mesure(state, &bibliotheque, Table::Default); }
// The part of a call that does not depend on the links added: the lists, the numbering, the graph
// and its first analysis (scenario 1 at 0 % stops every sub-network before its first link).
void BM_LibrarySetup(benchmark::State& state) { mesure(state, &bibliotheque, Table::Setup); }
void BM_LiteralDefault(benchmark::State& state) { mesure(state, &ref2::Bouclage, Table::Default); }

using GrapheBoost = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, double>>;

// Boost's spanning tree over every link of the network (identifiers 1..n as vertices 0..n-1).
void BM_BoostKruskal(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Reseau& r = reseau(n, Table::Default);
    std::size_t arbre_taille = 0;
    for (auto _ : state) {
        GrapheBoost g(static_cast<std::size_t>(n));
        for (std::size_t k = 0; k < r.c1.size(); ++k) boost::add_edge(r.c1[k] - 1, r.c2[k] - 1, r.cp[k], g);
        for (std::size_t k = 0; k < r.d1.size(); ++k) boost::add_edge(r.d1[k] - 1, r.d2[k] - 1, r.dp[k], g);
        std::vector<boost::graph_traits<GrapheBoost>::edge_descriptor> arbre;
        arbre.reserve(static_cast<std::size_t>(n));
        boost::kruskal_minimum_spanning_tree(g, std::back_inserter(arbre));
        arbre_taille = arbre.size();
        benchmark::DoNotOptimize(arbre.data());
    }
    state.counters["points"] = n;
    state.counters["tree_links"] = static_cast<double>(arbre_taille);
}

BENCHMARK(BM_Library)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibraryDefault)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibrarySetup)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralDefault)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BoostKruskal)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
