#include "stages/stages.h"

#include <netstage/netstage1.h>
#include <netstage/netstage2.h>
#include <netstage/netstage3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

namespace netplan {
namespace {

constexpr double kUnwritten = std::numeric_limits<double>::quiet_NaN();

// Output columns of one library call, pre-filled so that the rows it wrote can be counted: every
// written row has a finite cost (inputs with NaN costs are refused), unwritten ones keep NaN.
struct Room {
    std::vector<int> a, b;
    std::vector<double> cost;
    explicit Room(size_t rows)
        : a(std::max<size_t>(rows, 1), 0), b(a.size(), 0), cost(a.size(), kUnwritten) {}
    // The rows written, up to `limit` (the room the header documents).
    Links rows(size_t limit) const {
        Links l;
        for (size_t i = 0; i < limit && !std::isnan(cost[i]); ++i) l.add(a[i], b[i], cost[i]);
        return l;
    }
};

// Copies because the C entry points take non-const pointers; none of them writes its inputs
// (PreKruskal writes lis_som back with the same values).
template <class T>
std::vector<T> copy(const std::vector<T>& v) {
    return v.empty() ? std::vector<T>(1) : v;
}

template <class F>
double timed(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The candidates that are not tree links, in input order. A tree row repeats the identifiers,
// orientation and cost of the candidate it took; of identical candidates Kruskal takes the first
// (a later copy would join one label), so each tree row removes the first unused identical one.
Links not_in_tree(const Links& cand, const Links& tree) {
    std::map<std::pair<int, int>, std::vector<int>> at;  // (id1, id2) -> candidate indices
    for (int i = 0; i < cand.size(); ++i) at[{cand.a[i], cand.b[i]}].push_back(i);
    std::vector<bool> taken(cand.size(), false);
    for (int t = 0; t < tree.size(); ++t)
        for (int i : at[{tree.a[t], tree.b[t]}])
            if (!taken[i] && cand.cost[i] == tree.cost[t]) {
                taken[i] = true;
                break;
            }
    Links out;
    for (int i = 0; i < cand.size(); ++i)
        if (!taken[i]) out.add(cand.a[i], cand.b[i], cand.cost[i]);
    return out;
}

}  // namespace

Design run_stages(const Input& in, const LoopingTable& table) { return run_stages(in, table, {}); }

Design run_stages(const Input& in, const LoopingTable& table, const LoopingStage& looping) {
    Design d;
    const Points& p = in.points;
    const int n = p.size();
    auto ids = copy(p.id);

    // 1. Components of the existing network.
    d.ms.prekruskal_ms = timed([&] {
        auto b1 = copy(in.built.a), b2 = copy(in.built.b);
        auto bw = copy(in.built.cost);
        d.labels.assign(std::max(n, 1), 0);
        PreKruskal(ids.data(), d.labels.data(), b1.data(), b2.data(), bw.data(), n, in.built.size());
        d.labels.resize(n);
    });

    // 2. The cheapest links that join those components: room for n - 1 rows.
    d.ms.kruskal_ms = timed([&] {
        const size_t room = n > 1 ? static_cast<size_t>(n) - 1 : 0;
        Room out(room);
        auto labels = copy(d.labels);
        auto c1 = copy(in.candidates.a), c2 = copy(in.candidates.b);
        auto cw = copy(in.candidates.cost);
        Kruskal(ids.data(), labels.data(), out.a.data(), out.b.data(), out.cost.data(), c1.data(),
                c2.data(), cw.data(), n, in.candidates.size());
        d.tree = out.rows(room);
        d.available = not_in_tree(in.candidates, d.tree);
    });

    // 3. Loops: current network = built + tree, available = the other candidates; room for one
    //    row per available link.
    d.ms.bouclage_ms = timed([&] {
        Links current = in.built;
        current.append(d.tree);
        if (looping) {
            d.loops = looping(current, d.available);
            d.network = std::move(current);
            d.network.append(d.loops);
            return;
        }
        const size_t room = static_cast<size_t>(d.available.size());
        Room out(room);
        auto sup = copy(p.sup), tail = copy(p.taille);
        auto g1 = copy(current.a), g2 = copy(current.b);
        auto gw = copy(current.cost);
        auto a1 = copy(d.available.a), a2 = copy(d.available.b);
        auto aw = copy(d.available.cost);
        LoopingTable params = table;
        Bouclage(ids.data(), sup.data(), tail.data(), g1.data(), g2.data(), gw.data(), a1.data(),
                 a2.data(), aw.data(), out.a.data(), out.b.data(), out.cost.data(), params.data(), n,
                 current.size(), d.available.size());
        d.loops = out.rows(room);
        d.network = std::move(current);
        d.network.append(d.loops);
    });

    // 4. Routes: room for min(demands * (n - 1), 2 * links) rows.
    d.ms.dijkstra_ms = timed([&] {
        const uint64_t by_demands =
            static_cast<uint64_t>(in.demands.size()) * static_cast<uint64_t>(n > 1 ? n - 1 : 0);
        const uint64_t by_links = 2 * static_cast<uint64_t>(d.network.size());
        const size_t room = static_cast<size_t>(std::min(by_demands, by_links));
        Room out(room);
        auto l1 = copy(d.network.a), l2 = copy(d.network.b);
        auto lw = copy(d.network.cost);
        auto o = copy(in.demands.origin), t = copy(in.demands.destination);
        Dijkstra(l1.data(), l2.data(), lw.data(), ids.data(), out.a.data(), out.b.data(),
                 out.cost.data(), o.data(), t.data(), n, d.network.size(), in.demands.size());
        Links rows = out.rows(room);
        d.routes.point = std::move(rows.a);
        d.routes.predecessor = std::move(rows.b);
        d.routes.cost = std::move(rows.cost);
    });
    return d;
}

}  // namespace netplan
