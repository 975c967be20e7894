// bench_reading: reading an input folder (points.csv, links.csv, demands.csv) against its floor: one
// read of each file and a from_chars parse of the same columns into the same arrays, with no check.
// The input is a folder given with --input=DIR (the national inputs: the nearest/ folder of
// make_national.py with the links of `netplan candidates`), or one of that shape made in a temporary
// folder with --points=N (default 10^6): ids 1..N, 1% hubs, coordinates to 6 decimals, four links a
// point with 16-digit costs, every point that is no hub to a hub.
//   bench_reading [--input=DIR | --points=N] [--peak=read|floor] [benchmark flags]
// --peak reads once instead, and prints the peak resident memory beside the bytes of the arrays.
#include "inputs/read_input.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
std::string g_dir;

// Writes the input into `dir`, a new empty folder of this program's own.
void make_input(const fs::path& dir, int n) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> lon(5, 15), lat(47, 55), km(0.05, 30);
    std::uniform_int_distribution<int> taille(1, 20000);
    char b[64];
    auto num = [&](double v, std::chars_format f, int precision) {
        return std::string(b, std::to_chars(b, b + sizeof b, v, f, precision).ptr);
    };
    std::ofstream p(dir / "points.csv"), l(dir / "links.csv"), d(dir / "demands.csv");
    p << "id,sup,taille,lon,lat\n";
    l << "id1,id2,cost,built\n";
    d << "origin,destination\n";
    const int hubs = std::max(1, n / 100);
    for (int i = 1; i <= n; ++i) {
        const bool hub = i % (n / hubs) == 0;
        p << i << ',' << hub << ',' << taille(rng) << ',' << num(lon(rng), std::chars_format::fixed, 6) << ','
          << num(lat(rng), std::chars_format::fixed, 6) << '\n';
        for (int k = 0; k < 4; ++k) {
            const int j = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
            l << i << ',' << j << ',' << std::string(b, std::to_chars(b, b + sizeof b, km(rng)).ptr) << ",0\n";
        }
        if (!hub) d << i << ',' << (1 + rng() % static_cast<unsigned>(hubs)) * (n / hubs) << '\n';
    }
}

// The floor: the file in one read, its columns parsed with from_chars into the arrays.
std::string slurp(const fs::path& f) {
    std::string s(fs::file_size(f), '\0');
    const int fd = ::open(f.c_str(), O_RDONLY);
    size_t got = 0;
    while (got < s.size()) {
        const ssize_t n = ::read(fd, s.data() + got, s.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return s;
}

template <class... T>
void parse_rows(const std::string& s, T&... cols) {
    const size_t rows = static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
    (cols.reserve(rows), ...);
    const char* p = std::strchr(s.data(), '\n') + 1;
    const char* end = s.data() + s.size();
    while (p < end) {
        ((p = std::from_chars(p, end, cols.emplace_back()).ptr + 1), ...);
    }
}

netplan::Input floor_read(const fs::path& dir) {
    netplan::Input in;
    netplan::Points& pt = in.points;
    std::vector<int> built;
    parse_rows(slurp(dir / "points.csv"), pt.id, pt.sup, pt.taille, pt.lon, pt.lat);
    parse_rows(slurp(dir / "links.csv"), in.candidates.a, in.candidates.b, in.candidates.cost, built);
    parse_rows(slurp(dir / "demands.csv"), in.demands.origin, in.demands.destination);
    return in;
}

size_t array_bytes(const netplan::Input& in) {
    const netplan::Points& p = in.points;
    size_t b = (p.id.size() + p.sup.size() + p.taille.size()) * sizeof(int) + (p.lon.size() + p.lat.size()) * sizeof(double);
    for (const netplan::Links* l : {&in.built, &in.candidates})
        b += (l->a.size() + l->b.size()) * sizeof(int) + l->cost.size() * sizeof(double);
    return b + (in.demands.origin.size() + in.demands.destination.size()) * sizeof(int) +
           in.demands.volume.size() * sizeof(double);
}

void BM_ReadInput(benchmark::State& state) {
    for (auto _ : state) {
        netplan::Input in = netplan::read_input(g_dir);
        benchmark::DoNotOptimize(in.points.id.data());
        state.counters["points"] = in.points.size();
        state.counters["links"] = in.candidates.size() + in.built.size();
    }
}
BENCHMARK(BM_ReadInput)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor(benchmark::State& state) {
    for (auto _ : state) {
        netplan::Input in = floor_read(g_dir);
        benchmark::DoNotOptimize(in.points.id.data());
        state.counters["points"] = in.points.size();
        state.counters["links"] = in.candidates.size();
    }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

long peak_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    int n = 1000000;
    std::string peak;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--input=", 0) == 0) g_dir = a.substr(8);
        else if (a.rfind("--points=", 0) == 0) n = std::stoi(a.substr(9));
        else if (a.rfind("--peak=", 0) == 0) peak = a.substr(7);
        else rest.push_back(argv[i]);
    }
    fs::path made;
    if (g_dir.empty()) {
        // A new folder of its own (mkdtemp), so that nothing there was put by anyone else.
        std::string name = (fs::temp_directory_path() / "bench_reading_XXXXXX").string();
        if (!::mkdtemp(name.data())) {
            std::perror("bench_reading: a folder for the input");
            return 1;
        }
        made = name;
        make_input(made, n);
        g_dir = made.string();
    }
    if (!peak.empty()) {
        const long before = peak_kb();
        const netplan::Input in = peak == "floor" ? floor_read(g_dir) : netplan::read_input(g_dir);
        std::printf("%s: %d points, %d links, %d demands: peak resident %.1f MB above the start, the arrays %.1f MB\n",
                    peak.c_str(), in.points.size(), in.candidates.size() + in.built.size(), in.demands.size(),
                    static_cast<double>(peak_kb() - before) / 1024, static_cast<double>(array_bytes(in)) / (1 << 20));
    } else {
        int rc = static_cast<int>(rest.size());
        benchmark::Initialize(&rc, rest.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    if (!made.empty()) fs::remove_all(made);
}
