#include "failures/group_cuts.h"

#include "common/union_find.h"
#include "failures/plane_sums.h"
#include "failures/point_weight.h"
#include "failures/rooted_forest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace netplan::failures {
namespace {

// The rectangles asked before they are answered together.
constexpr int kBatch = 1 << 20;

// A cut with more fragments than this is settled by searching the network without its links
// (O(points + links + demands)) rather than by its (fragments + 1)² rectangles.
constexpr int kMostFragments = 2048;

using Signature = std::array<std::uint64_t, 2>;

std::uint64_t mix(std::uint64_t z) {  // splitmix64's finaliser
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The spanning forest, each tree hung from its part's root, in depth-first order.
struct Forest {
    RootedForest f;
    std::vector<int> enter, size;  // per point: its place in f.order, its subtree's size
    std::vector<int> child_of;     // per link: the point it hangs from its parent, -1 off the forest
    bool holds(int top, int x) const { return enter[top] <= enter[x] && enter[x] < enter[top] + size[top]; }
};

Forest spanning_forest(const NetworkView& net, const MainLoops& ml) {
    const int n = net.points();
    netstage::UnionFind sets(n);
    std::vector<int> eu, ev, link;
    for (int e = 0; e < net.links(); ++e) {
        const int a = net.link_a[e], b = net.link_b[e];
        if (sets.same(a, b)) continue;
        sets.unite(a, b);
        eu.push_back(a), ev.push_back(b), link.push_back(e);
    }
    Forest t;
    t.f = hang_forest(n, eu, ev, ml.root);
    t.enter.assign(n, 0);
    for (int i = 0; i < n; ++i) t.enter[t.f.order[i]] = i;
    t.size.assign(n, 1);
    add_subtrees(t.f, t.size);
    t.child_of.assign(net.links(), -1);
    for (size_t i = 0; i < link.size(); ++i) t.child_of[link[i]] = t.f.parent[eu[i]] == ev[i] ? eu[i] : ev[i];
    return t;
}

// One group's cut: the fragments' tops in depth-first order (the roots of the parts it touches
// and the points below its removed forest links), each with the fragment above it.
struct Cut {
    int group = 0;
    std::vector<int> top, up;
    std::vector<int> question;  // per pair of fragments (i * tops + j, i <= j): -1 across parts
    int fragment_of(const Forest& t, int x) const {
        auto i = std::upper_bound(top.begin(), top.end(), t.enter[x],
                                  [&](int e, int y) { return e < t.enter[y]; }) - top.begin() - 1;
        int k = static_cast<int>(i);
        while (k >= 0 && !t.holds(top[k], x)) k = up[k];
        return k;
    }
};

struct GroupCuts {
    const NetworkView& net;
    const Blocks& b;
    const MainLoops& ml;
    const VolumeScale& scale;
    FailureAnalysis& out;
    Forest t;
    std::vector<Weight> w;           // per point: its subtree's
    std::vector<Signature> sign;     // per point: differences, then the sums down the forest
    std::vector<int> cut_off;        // per point: differences, then the cuts that cut it off
    std::vector<Signature> sign_direct;  // per point: the same from cuts settled by a search
    std::vector<int> cut_direct;
    PlaneCounter plane;
    std::span<const Units> units;
    std::span<const int> pairs;

    std::vector<int> links_of(int g) const {
        std::vector<int> l(net.group_links.begin() + net.group_start[g], net.group_links.begin() + net.group_start[g + 1]);
        std::sort(l.begin(), l.end());
        l.erase(std::unique(l.begin(), l.end()), l.end());
        return l;
    }

    // The cut's fragments and its rectangles; false when it removes no forest link (it cuts nothing).
    bool ask(Cut& c) {
        for (int e : links_of(c.group))
            if (const int x = t.child_of[e]; x >= 0) c.top.push_back(x), c.top.push_back(ml.root[b.part[x]]);
        if (c.top.empty()) return false;
        const auto by_entry = [&](int x, int y) { return t.enter[x] < t.enter[y]; };
        std::sort(c.top.begin(), c.top.end(), by_entry);
        c.top.erase(std::unique(c.top.begin(), c.top.end()), c.top.end());
        const int s = static_cast<int>(c.top.size());
        if (s > kMostFragments) {
            settle_by_search(c.group);
            return false;
        }
        std::vector<int> open;
        c.up.assign(s, -1);
        for (int i = 0; i < s; ++i) {
            while (!open.empty() && !t.holds(c.top[open.back()], c.top[i])) open.pop_back();
            if (!open.empty()) c.up[i] = open.back();
            open.push_back(i);
        }
        c.question.assign(static_cast<size_t>(s) * s, -1);
        for (int i = 0; i < s; ++i)
            for (int j = i; j < s; ++j) {
                const int x = c.top[i], y = c.top[j];
                if (b.part[x] != b.part[y]) continue;
                c.question[static_cast<size_t>(i) * s + j] =
                    plane.ask(t.enter[x], t.enter[x] + t.size[x], t.enter[y], t.enter[y] + t.size[y]);
            }
        return true;
    }

    void settle_by_search(int g) {
        const int n = net.points();
        std::vector<char> gone(net.links(), 0);
        for (int e : links_of(g)) gone[e] = 1;
        netstage::UnionFind left(n);
        for (int e = 0; e < net.links(); ++e)
            if (!gone[e]) left.unite(net.link_a[e], net.link_b[e]);
        Weight lost;
        for (int v = 0; v < n; ++v) {
            const int c = left.find(v);
            if (c == left.find(ml.root[b.part[v]])) continue;
            lost += net.weight(v);
            ++cut_direct[v];
            for (int lane = 0; lane < 2; ++lane)
                sign_direct[v][lane] += mix((static_cast<std::uint64_t>(g) << 32 | static_cast<std::uint32_t>(c)) * 2 + lane);
        }
        std::int64_t demands = 0;
        Units volume = 0;
        for (int d : pairs)
            if (!left.same(net.origin[d], net.destination[d])) ++demands, volume += units[d];
        out.group_cut[g] = {lost.points, lost.hubs, lost.taille, static_cast<int>(demands), scale.value(volume)};
    }

    void settle(const Cut& c, const std::vector<PlaneSums>& answers) {
        const int s = static_cast<int>(c.top.size());
        const auto at = [s](int i, int j) { return static_cast<size_t>(i) * s + j; };
        // Between subtrees, then between fragments: a fragment is its subtree less those below it.
        std::vector<PlaneSums> sub(static_cast<size_t>(s) * s), between;
        for (int i = 0; i < s; ++i)
            for (int j = i; j < s; ++j)
                if (const int q = c.question[at(i, j)]; q >= 0) sub[at(i, j)] = sub[at(j, i)] = answers[q];
        between = sub;
        for (int k = 0; k < s; ++k)
            if (const int u = c.up[k]; u >= 0)
                for (int j = 0; j < s; ++j) between[at(u, j)] -= sub[at(k, j)];
        const std::vector<PlaneSums> rows = between;
        for (int k = 0; k < s; ++k)
            if (const int u = c.up[k]; u >= 0)
                for (int i = 0; i < s; ++i) between[at(i, u)] -= rows[at(i, k)];
        // The group's own links off the forest join nothing once cut.
        for (int e : links_of(c.group)) {
            if (t.child_of[e] >= 0 || net.link_a[e] == net.link_b[e]) continue;
            const int x = c.fragment_of(t, net.link_a[e]), y = c.fragment_of(t, net.link_b[e]);
            if (x < 0 || y < 0 || x == y) continue;
            --between[at(x, y)].links, --between[at(y, x)].links;
        }
        netstage::UnionFind joined(s);
        for (int i = 0; i < s; ++i)
            for (int j = i + 1; j < s; ++j)
                if (between[at(i, j)].links > 0) joined.unite(i, j);
        std::vector<int> root(s);
        std::vector<char> off(s, 0);
        Weight lost;
        for (int i = 0; i < s; ++i) {
            root[i] = c.up[i] < 0 ? i : root[c.up[i]];
            off[i] = !joined.same(i, root[i]);
            if (!off[i]) continue;
            Weight f = w[c.top[i]];
            for (int k = i + 1; k < s; ++k)
                if (c.up[k] == i) f = f - w[c.top[k]];
            lost += f;
        }
        std::int64_t demands = 0;
        Units volume = 0;
        for (int i = 0; i < s; ++i)
            for (int j = i + 1; j < s; ++j)
                if (!joined.same(i, j)) demands += between[at(i, j)].demands, volume += between[at(i, j)].volume;
        out.group_cut[c.group] = {lost.points, lost.hubs, lost.taille, static_cast<int>(demands), scale.value(volume)};
        // Each class of fragments but the root's adds its own random value to its points.
        const auto value = [&](int i, int lane) -> std::uint64_t {
            if (!off[i]) return 0;
            return mix((static_cast<std::uint64_t>(c.group) << 32 | static_cast<std::uint32_t>(joined.find(i))) * 2 + lane);
        };
        for (int i = 0; i < s; ++i) {
            const int x = c.top[i], u = c.up[i];
            for (int lane = 0; lane < 2; ++lane) sign[x][lane] += value(i, lane) - (u >= 0 ? value(u, lane) : 0);
            cut_off[x] += off[i] - (u >= 0 ? off[u] : 0);
        }
    }

    void run() {
        const int n = net.points();
        t = spanning_forest(net, ml);
        w.assign(n, {});
        for (int v = 0; v < n; ++v) w[v] = net.weight(v);
        add_subtrees(t.f, w);
        sign.assign(n, {0, 0});
        cut_off.assign(n, 0);
        sign_direct.assign(n, {0, 0});
        cut_direct.assign(n, 0);
        plane = PlaneCounter(n);
        for (int e = 0; e < net.links(); ++e) {
            const int a = net.link_a[e], z = net.link_b[e];
            if (t.child_of[e] >= 0 || a == z) continue;
            plane.add_point(t.enter[a], t.enter[z], {1, 0, 0});
            plane.add_point(t.enter[z], t.enter[a], {1, 0, 0});
        }
        for (int d : pairs) {
            const int o = t.enter[net.origin[d]], z = t.enter[net.destination[d]];
            plane.add_point(o, z, {0, 1, units[d]});
            plane.add_point(z, o, {0, 1, units[d]});
        }
        out.group_cut.assign(net.groups(), {});
        std::vector<Cut> waiting;
        const auto settle_waiting = [&] {
            const std::vector<PlaneSums> answers = plane.answer();
            for (const Cut& c : waiting) settle(c, answers);
            waiting.clear();
        };
        for (int g = 0; g < net.groups(); ++g) {
            Cut c;
            c.group = g;
            if (!ask(c)) continue;
            waiting.push_back(std::move(c));
            if (plane.questions() >= kBatch) settle_waiting();
        }
        settle_waiting();
        for (int x : t.f.order)
            if (const int p = t.f.parent[x]; p >= 0) {
                for (int lane = 0; lane < 2; ++lane) sign[x][lane] += sign[p][lane];
                cut_off[x] += cut_off[p];
            }
        for (int v = 0; v < n; ++v) {
            for (int lane = 0; lane < 2; ++lane) sign[v][lane] += sign_direct[v][lane];
            cut_off[v] += cut_direct[v];
        }
        for (int d : pairs) out.survives_link_cut[d] = sign[net.origin[d]] == sign[net.destination[d]];
        out.against_link_cut.points = out.against_link_cut.hubs = 0;
        for (int v = 0; v < n; ++v)
            if (cut_off[v] == 0) out.against_link_cut.points += net.weight(v).points, out.against_link_cut.hubs += net.weight(v).hubs;
    }
};

}  // namespace

void cut_groups(const NetworkView& net, const Blocks& b, const MainLoops& ml, const VolumeScale& scale,
                std::span<const Units> units, std::span<const int> pairs, FailureAnalysis& out) {
    GroupCuts{net, b, ml, scale, out, {}, {}, {}, {}, {}, {}, PlaneCounter(0), units, pairs}.run();
}

}  // namespace netplan::failures
