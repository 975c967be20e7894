#include "measures/row_lengths.h"

#include "inputs/link_lines.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

namespace netplan {
namespace {

// Summed in long double so that the total does not depend on more than the last digit.
double total_km(const std::vector<double>& m) {
    long double s = 0;
    for (double v : m) s += v;
    return static_cast<double>(s / 1000.0L);
}

// The lengths of rows a[k]-b[k] of cost[k], filled in slices on several threads: each row's
// length depends on that row alone, so the result is the same bits as one thread's.
std::vector<double> lengths_m(const LinkPaths& paths, LinkSource s, const std::vector<int>& a,
                              const std::vector<int>& b, const std::vector<double>& cost) {
    constexpr size_t kSlice = 1 << 14;
    const size_t rows = a.size();
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    if (rows < 2 * kSlice || threads == 1) return paths.lengths_m(s, a, b, cost);
    std::vector<double> out(rows);
    std::vector<std::thread> workers;
    std::exception_ptr failed;
    std::mutex failed_lock;
    const size_t per = (rows + threads - 1) / threads;
    for (size_t t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            try {
                for (size_t k = t * per; k < std::min(rows, (t + 1) * per); ++k)
                    out[k] = paths.length_m(s, a[k], b[k], cost[k]);
            } catch (...) {
                const std::lock_guard<std::mutex> l(failed_lock);
                if (!failed) failed = std::current_exception();
            }
        });
    for (std::thread& w : workers) w.join();
    if (failed) std::rethrow_exception(failed);
    return out;
}

}  // namespace

RowLengths row_lengths(const Input& in, const std::unordered_map<int, int>& at, const Design& d) {
    RowLengths m;
    if (!in.points.has_coordinates) return m;
    const LinkPaths paths(in, at);
    m.built = lengths_m(paths, LinkSource::built, in.built.a, in.built.b, in.built.cost);
    m.tree = lengths_m(paths, LinkSource::candidates, d.tree.a, d.tree.b, d.tree.cost);
    m.loops = lengths_m(paths, LinkSource::candidates, d.loops.a, d.loops.b, d.loops.cost);
    m.routes = lengths_m(paths, LinkSource::network, d.routes.point, d.routes.predecessor, d.routes.cost);
    return m;
}

std::optional<StageLengthsKm> stage_lengths_km(const Input& in, const RowLengths& m, const RoutedLinks& routed) {
    if (!in.points.has_coordinates) return std::nullopt;
    std::vector<double> used;
    used.reserve(routed.row.size());
    for (int r : routed.row) used.push_back(m.routes[r]);
    return StageLengthsKm{total_km(m.built), total_km(m.tree), total_km(m.loops), total_km(used)};
}

}  // namespace netplan
