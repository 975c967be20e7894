// Candidate links of random points (uniform over 5..15 E, 47..55 N): step by step at 10^6 points on
// every available core (the local projection, the Delaunay edges, the k nearest), and whole
// (make_candidates with the geodesic lengths) at 10^5 and 10^6 points on 1, 4, 8 threads and on
// every available core (0). peak_rss_MB is the process's peak resident memory after the run
// (getrusage).
#include "candidates/delaunay_edges.h"
#include "candidates/local_projection.h"
#include "candidates/make_candidates.h"
#include "candidates/nearest_neighbours.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>

namespace {

// The first n of one sequence of points.
netplan::Points points(int n = 1000000) {
    static const netplan::Points all = [] {
        netplan::Points p;
        p.has_coordinates = true;
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> lon(5, 15), lat(47, 55);
        for (int i = 0; i < 1000000; ++i) {
            p.id.push_back(i + 1);
            p.sup.push_back(0);
            p.taille.push_back(1);
            p.lon.push_back(lon(rng));
            p.lat.push_back(lat(rng));
        }
        return p;
    }();
    netplan::Points p = all;
    for (auto* v : {&p.id, &p.sup, &p.taille}) v->resize(n);
    for (auto* v : {&p.lon, &p.lat}) v->resize(n);
    return p;
}

void peak(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_Projection(benchmark::State& state) {
    const netplan::Points p = points();
    for (auto _ : state) benchmark::DoNotOptimize(netplan::project_locally(p.lon, p.lat));
    peak(state);
}

void BM_DelaunayEdges(benchmark::State& state) {
    const netplan::Points p = points();
    const netplan::PlanePoints q = netplan::project_locally(p.lon, p.lat);
    for (auto _ : state) benchmark::DoNotOptimize(netplan::delaunay_edges(q));
    peak(state);
}

void BM_NearestPairs(benchmark::State& state) {
    const netplan::Points p = points();
    for (auto _ : state) benchmark::DoNotOptimize(netplan::nearest_pairs(p.lon, p.lat, 6));
    peak(state);
}

void BM_MakeCandidates(benchmark::State& state) {
    const netplan::Points p = points(static_cast<int>(state.range(0)));
    netplan::CandidateOptions o;
    o.threads = static_cast<unsigned>(state.range(1));
    size_t links = 0;
    for (auto _ : state) links = static_cast<size_t>(netplan::make_candidates(p, {}, o).size());
    state.counters["links"] = static_cast<double>(links);
    peak(state);
}

BENCHMARK(BM_Projection)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DelaunayEdges)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_NearestPairs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_MakeCandidates)
    ->ArgsProduct({{100000, 1000000}, {1, 4, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
