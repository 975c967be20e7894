#include "stages/stages.h"

#include "stages/tree_split.h"

#include <netstage/netstage1.h>
#include <netstage/netstage2.h>
#include <netstage/netstage3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

namespace netplan {
namespace {

// The least 32-bit identifier that no point has (there are fewer than 2^32 points).
int no_point_id(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    long long free = INT_MIN;
    for (int id : ids) {
        if (id > free) break;
        if (id == free) ++free;
    }
    return static_cast<int>(free);
}

// Output columns of one library call with the room its header gives, the first column filled
// with `unwritten`; at least one entry so that data() is never null.
struct Room {
    std::vector<int> a, b;
    std::vector<double> cost;
    size_t room;
    int unwritten;
    Room(long long rows, int unwritten_id)
        : a(std::max<size_t>(static_cast<size_t>(std::max(rows, 0LL)), 1), unwritten_id),
          b(a.size(), 0), cost(a.size(), 0.0), room(static_cast<size_t>(std::max(rows, 0LL))),
          unwritten(unwritten_id) {}
    Links rows() const {
        Links l;
        for (size_t i = 0; i < room && a[i] != unwritten; ++i) l.add(a[i], b[i], cost[i]);
        return l;
    }
};

// Copies because the C entry points take non-const pointers; none of them writes its inputs
// (PreKruskal writes lis_som back with the same values).
template <class T>
std::vector<T> copy(const std::vector<T>& v) {
    return v.empty() ? std::vector<T>(1) : v;
}

// Runs one library call, timing the call alone.
template <class F>
double call(const StageHook& hook, const char* entry, F&& f) {
    if (hook) hook(entry, -1.0);
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (hook) hook(entry, ms);
    return ms;
}

}  // namespace

Design run_stages(const Input& in, const LoopingTable& table, const StageHook& hook) {
    return run_stages(in, table, hook, {});
}

Design run_stages(const Input& in, const LoopingTable& table, const StageHook& hook,
                  const LoopingStage& looping, const AvailableAfterTree& available) {
    Design d;
    const Points& p = in.points;
    const int n = p.size();
    auto ids = copy(p.id);
    const int unwritten = no_point_id(p.id);

    // 1. Components of the existing network.
    {
        auto b1 = copy(in.built.a), b2 = copy(in.built.b);
        auto bw = copy(in.built.cost);
        d.labels.assign(std::max(n, 1), 0);
        d.ms.prekruskal_ms = call(hook, "PreKruskal", [&] {
            PreKruskal(ids.data(), d.labels.data(), b1.data(), b2.data(), bw.data(), n,
                       in.built.size());
        });
        d.labels.resize(n);
    }

    // 2. The cheapest links that join those components.
    {
        Room out(netstage1_kruskal_room(n), unwritten);
        auto labels = copy(d.labels);
        auto c1 = copy(in.candidates.a), c2 = copy(in.candidates.b);
        auto cw = copy(in.candidates.cost);
        d.ms.kruskal_ms = call(hook, "Kruskal", [&] {
            Kruskal(ids.data(), labels.data(), out.a.data(), out.b.data(), out.cost.data(),
                    c1.data(), c2.data(), cw.data(), n, in.candidates.size());
        });
        d.tree = out.rows();
        d.available = available ? available(d.tree) : not_in_tree(in.candidates, d.tree);
    }

    // 3. Loops: current network = built + tree, available = the other candidates: Bouclage's,
    //    then, with a looping stage of its own, that stage's from them.
    {
        Links current = in.built;
        current.append(d.tree);
        Room out(netstage2_bouclage_room(d.available.size()), unwritten);
        auto sup = copy(p.sup), tail = copy(p.taille);
        auto g1 = copy(current.a), g2 = copy(current.b);
        auto gw = copy(current.cost);
        auto a1 = copy(d.available.a), a2 = copy(d.available.b);
        auto aw = copy(d.available.cost);
        LoopingTable params = table;
        d.ms.bouclage_ms = call(hook, "Bouclage", [&] {
            Bouclage(ids.data(), sup.data(), tail.data(), g1.data(), g2.data(), gw.data(),
                     a1.data(), a2.data(), aw.data(), out.a.data(), out.b.data(), out.cost.data(),
                     params.data(), n, current.size(), d.available.size());
        });
        d.loops = out.rows();
        if (looping.loops) {
            const Links greedy = std::move(d.loops);
            d.ms.bouclage_ms +=
                call(hook, looping.entry, [&] { d.loops = looping.loops(current, d.available, greedy); });
        }
        d.network = std::move(current);
        d.network.append(d.loops);
    }

    // 4. Routes of the demands over the designed network.
    {
        Room out(netstage3_dijkstra_room(n, d.network.size(), in.demands.size()), unwritten);
        auto l1 = copy(d.network.a), l2 = copy(d.network.b);
        auto lw = copy(d.network.cost);
        auto o = copy(in.demands.origin), t = copy(in.demands.destination);
        d.ms.dijkstra_ms = call(hook, "Dijkstra", [&] {
            Dijkstra(l1.data(), l2.data(), lw.data(), ids.data(), out.a.data(), out.b.data(),
                     out.cost.data(), o.data(), t.data(), n, d.network.size(), in.demands.size());
        });
        Links rows = out.rows();
        d.routes.point = std::move(rows.a);
        d.routes.predecessor = std::move(rows.b);
        d.routes.cost = std::move(rows.cost);
    }
    return d;
}

}  // namespace netplan
