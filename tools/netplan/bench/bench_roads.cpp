// Candidates along the roads of a made-up city of about 10^6 road pieces (a 720 x 720 street grid
// with arterials, dead ends, service spurs and a river crossed by six bridges) with 10^5 sites:
// the road graph from its lines, the sites joined to it, and the candidates (one search from all
// sites, then a bounded search per site), on every available core. peak_rss_MB is the process's
// peak resident memory after the run (getrusage). `bench_roads --write-city DIR [COLUMNS SITES]`
// instead makes the new folder DIR and writes the city as DIR/streets.gpkg and the sites as
// DIR/sites/points.csv, for timing the whole design with the netplan command (docs/performance.md).
#include "roads/make_city.h"
#include "roads/road_candidates.h"
#include "roads/road_graph.h"

#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

netplan::CityPlan plan(int columns) {
    netplan::CityPlan p;
    p.columns = p.rows = columns;
    p.block_m = 80;
    p.river_row = columns / 2;
    p.bridges = 6;
    p.bends = 0;
    p.seed = 7;
    return p;
}

const netplan::RoadLines& city() {
    static const netplan::RoadLines l = netplan::make_city(plan(720));
    return l;
}

const netplan::Points& sites() {
    static const netplan::Points p = netplan::make_city_sites(city(), 100000, 40.0, 7);
    return p;
}

void peak(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_RoadGraph(benchmark::State& state) {
    for (auto _ : state) {
        netplan::RoadGraph g = netplan::build_road_graph(city());
        state.counters["pieces"] = double(g.pieces());
        benchmark::DoNotOptimize(g);
    }
    peak(state);
}
BENCHMARK(BM_RoadGraph)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RoadCandidates(benchmark::State& state) {
    netplan::RoadOptions r;
    netplan::CandidateOptions c;
    c.neighbours = int(state.range(0));
    for (auto _ : state) {
        netplan::RoadCandidates rc =
            netplan::make_road_candidates(sites(), {}, netplan::build_road_graph(city()), r, c, "sites");
        state.counters["candidates"] = double(rc.links.size());
        state.counters["path_pieces"] = double(rc.path.size());
        benchmark::DoNotOptimize(rc);
    }
    peak(state);
}
BENCHMARK(BM_RoadCandidates)->Arg(6)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

int write_city(const std::filesystem::path& dir, int columns, int n) {
    // A new folder only: nothing there is replaced, and no link is followed into another place.
    std::error_code ec;
    if (!std::filesystem::create_directory(dir, ec) || !std::filesystem::create_directory(dir / "sites", ec)) {
        std::fprintf(stderr, "bench_roads: --write-city %s: %s (allowed: a folder that does not exist yet)\n",
                     dir.c_str(), ec ? ec.message().c_str() : "it exists already");
        return 2;
    }
    const netplan::RoadLines l = netplan::make_city(plan(columns));
    const netplan::Points p = netplan::make_city_sites(l, n, 40.0, 7);
    std::ofstream pts(dir / "sites" / "points.csv");
    pts.precision(17);
    pts << "id,sup,taille,lon,lat\n";
    for (int i = 0; i < p.size(); ++i) pts << p.id[i] << ',' << p.sup[i] << ',' << p.taille[i] << ',' << p.lon[i] << ',' << p.lat[i] << '\n';
    GDALAllRegister();
    GDALDriver* d = GetGDALDriverManager()->GetDriverByName("GPKG");
    GDALDatasetUniquePtr ds(d->Create((dir / "streets.gpkg").c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    OGRSpatialReference wgs84;
    wgs84.importFromEPSG(4326);
    OGRLayer* layer = ds->CreateLayer("streets", &wgs84, wkbLineString, nullptr);
    OGRFieldDefn f("highway", OFTString);
    layer->CreateField(&f);
    ds->StartTransaction();
    for (size_t k = 0; k < l.size(); ++k) {
        OGRFeature feat(layer->GetLayerDefn());
        feat.SetField(0, l.classes[l.cls[k]].c_str());
        OGRLineString ls;
        for (size_t v = l.start[k]; v < l.start[k + 1]; ++v) ls.addPoint(l.lon[v], l.lat[v]);
        feat.SetGeometry(&ls);
        if (layer->CreateFeature(&feat) != OGRERR_NONE) return 1;
    }
    ds->CommitTransaction();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--write-city") == 0)
        return write_city(argv[2], argc > 3 ? std::atoi(argv[3]) : 720, argc > 4 ? std::atoi(argv[4]) : 100000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
