#include "stages/stages.h"

#include "stages/tree_split.h"

#include <netstage/netstage1.h>
#include <netstage/netstage2.h>
#include <netstage/netstage3.h>

#include "chemins.h"  // netstage3's objects: each demand's path as Dijkstra routes it

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>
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


// The paths Dijkstra tells, demand by demand: each path's points from its destination on until
// the rows are known (a point's predecessor is the next point, the last one's the origin), then
// the rows themselves.
class TracedPaths {
public:
    explicit TracedPaths(const Demands& demands) : origin_(demands.origin) {
        start_.reserve(origin_.size() + 1);
        start_.assign(1, 0);
    }

    static void told(void* self, int demand, int count, const int* point, const int* predecessor) {
        auto& t = *static_cast<TracedPaths*>(self);
        // Nothing may unwind through the library: a broken promise is reported once it returns.
        if (demand < static_cast<int>(t.start_.size()) - 1 || demand >= t.demands() || count <= 0 ||
            predecessor[count - 1] != t.origin_[demand]) {
            t.broken_ = true;
            return;
        }
        for (int i = 0; i + 1 < count; ++i)
            if (predecessor[i] != point[i + 1]) t.broken_ = true;
        t.close_to(demand);
        t.points_.insert(t.points_.end(), point, point + count);
        t.start_.push_back(static_cast<std::int64_t>(t.points_.size()));
    }

    // Each step as the index of its row among `r` (sorted by point, then predecessor), in place.
    PathRows rows_of(const Routes& r) {
        if (broken_) throw std::logic_error("Dijkstra told a path out of the demands' order or broken");
        close_to(demands());
        std::unordered_map<int, int> first;  // point -> its first row
        first.reserve(static_cast<size_t>(r.size()));
        for (int i = r.size() - 1; i >= 0; --i) first[r.point[i]] = i;
        for (int k = 0; k < demands(); ++k)
            for (std::int64_t j = start_[k]; j < start_[k + 1]; ++j) {
                const int point = points_[j];
                const int predecessor = j + 1 < start_[k + 1] ? points_[j + 1] : origin_[k];
                const auto it = first.find(point);
                int row = it == first.end() ? r.size() : it->second;
                while (row < r.size() && r.point[row] == point && r.predecessor[row] != predecessor) ++row;
                if (row >= r.size() || r.point[row] != point)
                    throw std::logic_error("Dijkstra told a path over a row it did not write");
                points_[j] = row;
            }
        return PathRows{std::move(start_), std::move(points_)};
    }

private:
    int demands() const { return static_cast<int>(origin_.size()); }
    // Demands before `demand` not told: no path.
    void close_to(int demand) {
        while (static_cast<int>(start_.size()) <= demand) start_.push_back(start_.back());
    }

    const std::vector<int>& origin_;
    bool broken_ = false;
    std::vector<std::int64_t> start_;
    std::vector<int> points_;
};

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

    // 4. Routes of the demands over the designed network, with the path of each.
    {
        Room out(netstage3_dijkstra_room(n, d.network.size(), in.demands.size()), unwritten);
        auto l1 = copy(d.network.a), l2 = copy(d.network.b);
        auto lw = copy(d.network.cost);
        auto o = copy(in.demands.origin), t = copy(in.demands.destination);
        TracedPaths traced(in.demands);
        d.ms.dijkstra_ms = call(hook, "Dijkstra", [&] {
            netstage3::dijkstra_chemins(l1.data(), l2.data(), lw.data(), ids.data(), out.a.data(), out.b.data(),
                                        out.cost.data(), o.data(), t.data(), n, d.network.size(),
                                        in.demands.size(), &TracedPaths::told, &traced);
        });
        Links rows = out.rows();
        d.routes.point = std::move(rows.a);
        d.routes.predecessor = std::move(rows.b);
        d.routes.cost = std::move(rows.cost);
        d.paths = traced.rows_of(d.routes);
    }
    return d;
}

}  // namespace netplan
