// Candidate links of 10^6 random points (uniform over 5..15 E, 47..55 N), whole and step by step:
// the local projection, the Delaunay edges, the k nearest, and make_candidates with the geodesic
// lengths. peak_rss_MB is the process's peak resident memory after the run (getrusage).
#include "candidates/delaunay_edges.h"
#include "candidates/local_projection.h"
#include "candidates/make_candidates.h"
#include "candidates/nearest_neighbours.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>

namespace {

const netplan::Points& points() {
    static const netplan::Points p = [] {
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
    return p;
}

void peak(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_Projection(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(netplan::project_locally(points().lon, points().lat));
    peak(state);
}

void BM_DelaunayEdges(benchmark::State& state) {
    const netplan::PlanePoints q = netplan::project_locally(points().lon, points().lat);
    for (auto _ : state) benchmark::DoNotOptimize(netplan::delaunay_edges(q));
    peak(state);
}

void BM_NearestPairs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(netplan::nearest_pairs(points().lon, points().lat, 6));
    peak(state);
}

void BM_MakeCandidates(benchmark::State& state) {
    size_t links = 0;
    for (auto _ : state) links = static_cast<size_t>(netplan::make_candidates(points(), {}, {}).size());
    state.counters["links"] = static_cast<double>(links);
    peak(state);
}

BENCHMARK(BM_Projection)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DelaunayEdges)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NearestPairs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MakeCandidates)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
