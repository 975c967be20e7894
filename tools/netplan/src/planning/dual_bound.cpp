#include "planning/dual_bound.h"

#include "planning/scaled_costs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace netplan::planning {
namespace {

// One y_ik: piece i giving to partial constraint k with coefficient g.
struct Share {
    int piece, con;
    double g;
};

// A link that covers some piece: its end pieces, their common ancestor, its scaled cost.
struct PathLink {
    int a, b, top;
    double cost;
};

// The cheapest fractional knapsack of one constraint: the shares `qs` of lowest price per
// coefficient first until the coefficients reach 1. Sets y of each, returns the price paid.
// A selection by partitioning, in time linear in the shares on average.
long double cheapest_knapsack(std::vector<int>& qs, const std::vector<Share>& share,
                              const std::vector<double>& v, std::vector<double>& ratio,
                              std::vector<double>& y) {
    for (int q : qs) ratio[q] = v[q] / share[q].g, y[q] = 0;
    long double paid = 0;
    double need = 1;
    auto take_all = [&](auto from, auto to) {
        for (auto it = from; it != to; ++it) {
            y[*it] = 1;
            need -= share[*it].g;
            paid += v[*it];
        }
    };
    auto lo = qs.begin(), hi = qs.end();
    while (lo != hi && need > 0) {
        const double pivot = ratio[*(lo + (hi - lo) / 2)];
        auto mid1 = std::partition(lo, hi, [&](int q) { return ratio[q] < pivot; });
        auto mid2 = std::partition(mid1, hi, [&](int q) { return ratio[q] == pivot; });
        double below = 0;
        for (auto it = lo; it != mid1; ++it) below += share[*it].g;
        if (below >= need) {
            hi = mid1;
            continue;
        }
        take_all(lo, mid1);
        for (auto it = mid1; it != mid2 && need > 0; ++it) {
            const double t = std::min(1.0, need / share[*it].g);
            y[*it] = t;
            need -= t * share[*it].g;
            paid += static_cast<long double>(t) * v[*it];
        }
        lo = mid2;
    }
    return paid;
}

}  // namespace

double dual_bound(const CoveringModel& m, const PieceDemands& d, const Links& available,
                  double upper_real, std::chrono::steady_clock::time_point deadline,
                  const std::atomic<bool>* stop, ForkGate* gate) {
    const auto over = [&] {
        if (gate) gate->checkpoint();
        return (stop && stop->load(std::memory_order_relaxed)) ||
               std::chrono::steady_clock::now() >= deadline;
    };
    const BridgeForest& f = m.forest;
    const int np = f.pieces();
    const Scaled scaled = scale(available.cost);
    const double upper = scaled.scaled(upper_real);
    const PathLengths lengths(f);
    std::vector<PathLink> links;
    std::vector<int> link_of;  // available index of each path link
    for (int e = 0; e < available.size(); ++e) {
        const auto [a, b] = m.ends[e];
        if (a < 0) continue;
        links.push_back({a, b, lengths.common_ancestor(a, b), scaled.cost[e]});
        link_of.push_back(e);
    }
    const int nl = static_cast<int>(links.size());
    // Pieces numbered in depth-first order from the roots (a parent before its children, a
    // subtree in one run): the steps walk these arrays in order, and a link's ends lie close.
    std::vector<int> pos(np), up(np, -1), depth(np);
    {
        std::vector<int> first(np + 1, 0), child(np);
        for (int p = 0; p < np; ++p)
            if (f.parent[p] >= 0) ++first[f.parent[p] + 1];
        for (int p = 0; p < np; ++p) first[p + 1] += first[p];
        std::vector<int> at(first.begin(), first.end() - 1);
        for (int p = 0; p < np; ++p)
            if (f.parent[p] >= 0) child[at[f.parent[p]]++] = p;
        std::vector<int> stack;
        int next = 0;
        for (int r = 0; r < np; ++r) {
            if (f.parent[r] >= 0) continue;
            stack.push_back(r);
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                pos[p] = next++;
                for (int c = first[p]; c < first[p + 1]; ++c) stack.push_back(child[c]);
            }
        }
        for (int p = 0; p < np; ++p) {
            if (f.parent[p] >= 0) up[pos[p]] = pos[f.parent[p]];
            depth[pos[p]] = f.depth[p];
        }
    }
    std::vector<int> required, first_share(np + 1, 0);
    std::vector<Share> share;
    for (int p = 0; p < np; ++p) {
        if (d.required[p]) required.push_back(p);
        for (auto [k, a] : d.gives[p])
            if (d.rhs[k] > 0)
                share.push_back({p, k, std::min(1.0, static_cast<double>(a) / static_cast<double>(d.rhs[k]))});
        first_share[p + 1] = static_cast<int>(share.size());
    }
    const int nreq = static_cast<int>(required.size()), nshare = static_cast<int>(share.size());
    std::vector<std::vector<int>> of_con(d.rhs.size());
    for (int q = 0; q < nshare; ++q) of_con[share[q].con].push_back(q);
    if (nreq == 0 && nshare == 0) return 0;

    // Start: each required piece priced at the least share of a covering link's cost among the
    // required pieces it covers; each constraint at the price of its own fractional knapsack over
    // whole links (what a link brings to it: its pieces' coefficients), v_ik = g_ik w_k.
    std::vector<double> u(nreq, 0.0), v(nshare, 0.0);
    {
        std::vector<int> req_index(np, -1);
        for (int r = 0; r < nreq; ++r) req_index[required[r]] = r;
        std::vector<double> least(nreq, std::numeric_limits<double>::infinity());
        std::vector<double> left(nl);
        for (int l = 0; l < nl; ++l) {
            if (l % 4096 == 0 && over()) return 0;
            const std::vector<int>& cover = m.cover[link_of[l]];
            int degree = 0;
            for (int p : cover) degree += req_index[p] >= 0;
            for (int p : cover)
                if (req_index[p] >= 0) least[req_index[p]] = std::min(least[req_index[p]], links[l].cost / degree);
        }
        for (int r = 0; r < nreq; ++r) u[r] = std::isfinite(least[r]) ? least[r] : 0.0;
        const int ncon = static_cast<int>(d.rhs.size());
        std::vector<std::vector<std::pair<double, double>>> ratio(ncon);  // (c'_e / G_e, G_e)
        std::vector<double> gain(ncon, 0.0);
        std::vector<int> touched;
        for (int l = 0; l < nl; ++l) {
            if (l % 4096 == 0 && over()) return 0;
            double c = links[l].cost;
            for (int p : m.cover[link_of[l]]) {
                if (req_index[p] >= 0) c -= u[req_index[p]];
                for (int q = first_share[p]; q < first_share[p + 1]; ++q) {
                    if (gain[share[q].con] == 0) touched.push_back(share[q].con);
                    gain[share[q].con] += share[q].g;
                }
            }
            for (int k : touched) {
                ratio[k].push_back({std::max(c, 0.0) / gain[k], gain[k]});
                gain[k] = 0;
            }
            touched.clear();
        }
        std::vector<double> w(ncon, 0.0);
        for (int k = 0; k < ncon; ++k) {
            std::sort(ratio[k].begin(), ratio[k].end());
            double sum = 0;
            for (auto [r, g] : ratio[k])
                if ((sum += g) >= 1) {
                    w[k] = r;
                    break;
                }
        }
        for (int q = 0; q < nshare; ++q) v[q] = share[q].g * w[share[q].con];
    }

    // Links and rows in the depth-first numbering.
    std::vector<PathLink> walk = links;
    for (PathLink& k : walk) k.a = pos[k.a], k.b = pos[k.b], k.top = pos[k.top];
    std::sort(walk.begin(), walk.end(), [](const PathLink& x, const PathLink& y) { return x.a < y.a; });
    std::vector<int> req_at(nreq), share_at(nshare);
    for (int r = 0; r < nreq; ++r) req_at[r] = pos[required[r]];
    for (int q = 0; q < nshare; ++q) share_at[q] = pos[share[q].piece];

    constexpr double kEps = std::numeric_limits<double>::epsilon();
    std::vector<double> price(np), prefix(np);
    std::vector<int> count(np);
    std::vector<char> x(nl);
    std::vector<double> y(nshare), ratio(nshare), gu(nreq), gv(nshare);
    double best = 0, step = 1.0;
    int since_better = 0;
    for (int iter = 0;; ++iter) {
        // The Lagrangian at (u, v), summed in long double; each link's reduced cost is lowered by
        // what rounding of its prefix sums may have lost, and the sum shrunk by a relative 1e-12,
        // so that rounding cannot lift it above the true value.
        long double value = 0;
        std::fill(price.begin(), price.end(), 0.0);
        for (int r = 0; r < nreq; ++r) price[req_at[r]] += u[r], value += u[r];
        for (int q = 0; q < nshare; ++q) price[share_at[q]] += v[q];
        for (int i = 0; i < np; ++i) prefix[i] = price[i] + (up[i] >= 0 ? prefix[up[i]] : 0.0);
        for (int l = 0; l < nl; ++l) {
            const PathLink& k = walk[l];
            const double on_path = prefix[k.a] + prefix[k.b] - 2 * prefix[k.top] + price[k.top];
            const double slack =
                kEps * (8.0 * (depth[k.a] + depth[k.b] + 4) * (prefix[k.a] + prefix[k.b]) + 2 * k.cost);
            const double reduced = k.cost - on_path;
            x[l] = reduced < 0;
            if (reduced < slack) value += reduced - slack;
        }
        for (auto& qs : of_con) value += cheapest_knapsack(qs, share, v, ratio, y);
        const double bound = static_cast<double>(value - std::fabs(value) * 1e-12L);
        if (bound > best + 1e-9 * std::fabs(best)) {
            best = bound;
            since_better = 0;
        } else if (++since_better >= 10) {
            step /= 2;
            since_better = 0;
        }
        if (step < 1e-5 || best >= upper || over()) break;
        // Subgradient: the rows' slacks at the Lagrangian's minimiser; the chosen links' paths
        // counted on each piece by differences summed from the leaves up.
        std::fill(count.begin(), count.end(), 0);
        for (int l = 0; l < nl; ++l)
            if (x[l]) {
                const PathLink& k = walk[l];
                ++count[k.a], ++count[k.b], --count[k.top];
                if (up[k.top] >= 0) --count[up[k.top]];
            }
        for (int i = np - 1; i >= 0; --i)
            if (up[i] >= 0) count[up[i]] += count[i];
        double norm = 0;
        for (int r = 0; r < nreq; ++r) {
            gu[r] = 1.0 - count[req_at[r]];
            if (u[r] > 0 || gu[r] > 0) norm += gu[r] * gu[r];
        }
        for (int q = 0; q < nshare; ++q) {
            gv[q] = y[q] - count[share_at[q]];
            if (v[q] > 0 || gv[q] > 0) norm += gv[q] * gv[q];
        }
        if (norm <= 0) break;  // the minimiser is feasible: its value is the optimum
        const double t = step * std::max(upper - bound, 1e-9 * std::max(upper, 1e-300)) / norm;
        for (int r = 0; r < nreq; ++r) u[r] = std::max(0.0, u[r] + t * gu[r]);
        for (int q = 0; q < nshare; ++q) v[q] = std::max(0.0, v[q] + t * gv[q]);
    }
    return std::min(scaled.real(std::max(best, 0.0)), upper_real);
}

}  // namespace netplan::planning
