// The cheapest protection: a program over the block-cut tree solved by CBC, the cut rows that its
// answer breaks added in rounds until an answer keeps them all.
#include "common/union_find.h"
#include "planning/mip.h"
#include "planning/point_looping.h"
#include "planning/scaled_costs.h"
#include "base/cost_sum.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace netplan::planning {
namespace {

using clock = std::chrono::steady_clock;

// The share of the time the relaxation alone may take, and of what is left then, the program over
// the links the relaxation uses.
constexpr double kRelaxedShare = 0.5, kSupportShare = 1.0;

// The program over the links the relaxation uses also holds this many times as many of the unused
// ones, those of smallest reduced cost.
constexpr size_t kWiden = 1;

// Its answer holds if y is at most this.
constexpr double kZero = 1e-6;

// Columns: x per useful link (binary), y per block of a sub-network with a target (in [0, 1]: the
// block is protected), z per top below an anchor that is an articulation point (binary: the
// designated top). Rows:
//   y_B <= y_above(B)                                  (the block above the cut above B)
//   y_B <= sum of x over the links passing c with one side in U, + sum of z over the tops in U,
//          for the cut c above B and a group U of c's sides below c holding B (first U = {B})
//   y_T <= sum of x over the links across top T
//   sum of z over a sub-network's tops <= 1
//   sum of min(1, holds / rhs) y >= 1 per target beyond what the sub-network protects already.
struct Program {
    Mip mip;
    std::vector<int> x_link, x_of;  // per column of x: its link; per link: its column, -1
    std::vector<int> y_of, z_of;    // per block: its y, its z (-1 for none)
    std::vector<std::vector<int>> below;  // per cut: the blocks just below it

    // U given as a predicate on a cut's sides.
    template <class InU>
    void add_cut_row(const PointModel& m, int block, int cut, InU in_u) {
        std::vector<std::pair<int, double>> row{{y_of[block], 1.0}};
        for (const PointModel::Crossing& c : m.at_cut[cut])
            if (in_u(c.a) != in_u(c.b) && x_of[c.link] >= 0) row.push_back({x_of[c.link], -1.0});
        for (int k : below[cut])
            if (in_u(k) && z_of[k] >= 0) row.push_back({z_of[k], -1.0});
        std::sort(row.begin() + 1, row.end());
        row.erase(std::unique(row.begin() + 1, row.end()), row.end());
        mip.add_row(std::move(row), -kNoBound, 0.0);
    }
};

// With `only` (per link), the program over those links alone: a block none of them can protect
// (no such link leaves its side of the cut above it, or crosses it as a top, or the block above
// cannot be protected) has no column.
Program program(const PointModel& m, const Targets& t, const Links& available, const Scaled& scaled,
                const std::vector<char>* only = nullptr) {
    Program p;
    std::vector<char> asked(m.subnetworks(), 0);
    for (int s = 0; s < m.subnetworks(); ++s)
        for (int q = 0; q < kQuantities; ++q)
            if (t.need[s][q] > m.safe[s][q]) asked[s] = 1;
    p.x_of.assign(available.size(), -1);
    for (int e = 0; e < available.size(); ++e) {
        if (!m.useful[e] || (only && !(*only)[e])) continue;
        p.x_of[e] = p.mip.add_column(scaled.cost[e], 0, 1, true);
        p.x_link.push_back(e);
    }
    p.y_of.assign(m.blocks, -1);
    p.z_of.assign(m.blocks, -1);
    p.below.assign(m.cuts, {});
    for (int k = 0; k < m.blocks; ++k)
        if (m.up_cut[k] >= 0) p.below[m.up_cut[k]].push_back(k);
    std::vector<char> can(m.blocks, 0);
    for (int k : m.order) {
        if (m.root[k] || !asked[m.sub[k]]) continue;
        if (only) {
            const int u = m.up_block[k];
            if (u >= 0 && !m.root[u] && !can[u]) continue;
            bool some = false;
            if (m.up_cut[k] >= 0)
                for (const PointModel::Crossing& c : m.at_cut[m.up_cut[k]])
                    some = some || ((c.a == k) != (c.b == k) && p.x_of[c.link] >= 0);
            if (m.top[k]) {
                bool across = false;
                for (int e : m.through[k]) across = across || p.x_of[e] >= 0;
                some = across;  // its cut row, if any, is met by its own z
            }
            if (!some) continue;
        }
        can[k] = 1;
        p.y_of[k] = p.mip.add_column(0, 0, 1, false);
        if (m.top[k] && m.up_cut[k] >= 0) p.z_of[k] = p.mip.add_column(0, 0, 1, true);
    }
    std::vector<std::vector<std::pair<int, double>>> one_top(m.subnetworks());
    for (int k : m.order) {
        if (p.y_of[k] < 0) continue;
        const int u = m.up_block[k];
        if (u >= 0 && !m.root[u]) p.mip.add_row({{p.y_of[k], 1.0}, {p.y_of[u], -1.0}}, -kNoBound, 0.0);
        if (m.up_cut[k] >= 0) p.add_cut_row(m, k, m.up_cut[k], [&](int side) { return side == k; });
        if (m.top[k]) {
            std::vector<std::pair<int, double>> row{{p.y_of[k], 1.0}};
            for (int e : m.through[k])
                if (p.x_of[e] >= 0) row.push_back({p.x_of[e], -1.0});
            p.mip.add_row(std::move(row), -kNoBound, 0.0);
            if (p.z_of[k] >= 0) one_top[m.sub[k]].push_back({p.z_of[k], 1.0});
        }
    }
    for (auto& row : one_top)
        if (row.size() > 1) p.mip.add_row(std::move(row), -kNoBound, 1.0);
    for (int s = 0; s < m.subnetworks(); ++s)
        for (int q = 0; q < kQuantities; ++q) {
            const int64_t rhs = t.need[s][q] - m.safe[s][q];
            if (rhs <= 0) continue;
            std::vector<std::pair<int, double>> row;
            for (int k = 0; k < m.blocks; ++k)
                if (m.sub[k] == s && p.y_of[k] >= 0 && m.holds[k][q] > 0)
                    row.push_back({p.y_of[k], std::min(1.0, static_cast<double>(m.holds[k][q]) / static_cast<double>(rhs))});
            p.mip.add_row(std::move(row), 1.0, kNoBound);
        }
    return p;
}

// The columns' values of a set of links that meets the targets.
std::vector<double> values_of(const Program& p, const PointModel& m, const std::vector<int>& links) {
    std::vector<double> v(p.mip.cost.size(), 0.0);
    for (int e : links)
        if (p.x_of[e] >= 0) v[p.x_of[e]] = 1;
    const Protection now = protection_with(m, links);
    for (int k = 0; k < m.blocks; ++k)
        if (p.y_of[k] >= 0 && now.block[k]) v[p.y_of[k]] = 1;
    for (int s = 0; s < m.subnetworks(); ++s)
        if (const int d = now.designated[s]; d >= 0 && p.z_of[d] >= 0) v[p.z_of[d]] = 1;
    return v;
}

// Adds the cut rows an answer breaks; returns how many.
int separate(Program& p, const PointModel& m, const std::vector<int>& links,
             const std::vector<char>& designated, const std::vector<double>& x) {
    netstage::UnionFind sides(m.blocks + m.cuts);
    for (int e : links)
        for (const PointModel::Pass& pass : m.passes[e]) sides.unite(pass.a, pass.b);
    std::vector<int> chosen_top(m.subnetworks(), -1);
    for (int k = 0; k < m.blocks; ++k)
        if (designated[k]) chosen_top[m.sub[k]] = k;
    int added = 0;
    for (int k = 0; k < m.blocks; ++k) {
        if (p.y_of[k] < 0 || x[p.y_of[k]] <= kZero || m.up_cut[k] < 0) continue;
        const int c = m.up_cut[k];
        const int mine = sides.find(k);
        if (m.top[k]) {
            const int d = chosen_top[m.sub[k]];
            if (d >= 0 && sides.find(d) == mine) continue;
        } else if (sides.find(m.above(c)) == mine) {
            continue;
        }
        p.add_cut_row(m, k, c, [&](int side) { return side < m.blocks && sides.find(side) == mine; });
        ++added;
    }
    return added;
}

double real_cost(const Links& available, const std::vector<int>& links) {
    CostSum s;
    for (int e : links) s.add(available.cost[e]);
    return s.value();
}

// What rounds of branch and cut give on q before `until`: each round solves q from `start` and adds
// the cut rows its answer breaks, until an answer breaks none.
struct Rounds {
    bool answered = false, proven = false, limit_hit = false;
    std::vector<int> links;  // the answer that broke no cut row, when answered
    std::vector<int> last;   // the last answer, which may break some
    double bound = -INFINITY;  // scaled, over q
    int rounds = 0;
    std::string failure;
};

Rounds solve_rounds(Program& q, const PointModel& m, const std::vector<double>& start, clock::time_point until) {
    Rounds r;
    for (;;) {
        const double left = std::chrono::duration<double>(until - clock::now()).count() - 0.25;
        if (left < 0.05) {
            r.limit_hit = true;
            break;
        }
        const MipAnswer a = solve_mip(q.mip, left, start);
        ++r.rounds;
        if (!a.failure.empty()) {
            r.failure = a.failure;
            break;
        }
        if (std::isfinite(a.bound)) r.bound = std::max(r.bound, a.bound);  // fewer rows: still a bound
        r.limit_hit = a.limit_hit;
        if (!a.has_answer) break;
        std::vector<int> links;
        for (size_t c = 0; c < q.x_link.size(); ++c)
            if (a.x[c] > 0.5) links.push_back(q.x_link[c]);
        std::vector<char> designated(m.blocks, 0);
        for (int k = 0; k < m.blocks; ++k)
            if (m.top[k] && (q.z_of[k] >= 0 ? a.x[q.z_of[k]] > 0.5 : q.y_of[k] >= 0 && a.x[q.y_of[k]] > kZero))
                designated[k] = 1;
        r.last = links;
        if (separate(q, m, links, designated, a.x) > 0) {
            if (a.limit_hit) break;  // no time for another round
            continue;
        }
        r.answered = true;
        r.links = std::move(links);
        r.proven = a.proven && !a.limit_hit;
        break;
    }
    return r;
}

}  // namespace

ProtectionSolved solve_protection(const PointModel& m, const Targets& t, const Links& available,
                                  const std::vector<int>& start, double seconds, bool improve) {
    const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                             std::chrono::duration<double>(std::max(seconds, 0.0)));
    ProtectionSolved out;
    out.links = start;
    // A start that misses a target is no answer: any answer found replaces it.
    double start_cost = meets(t, protection_with(m, start).amounts) ? real_cost(available, start)
                                                                          : INFINITY;
    const Scaled scaled = scale(available.cost);
    Program p = program(m, t, available, scaled);
    std::vector<double> start_values = values_of(p, m, start);
    const auto take = [&](std::vector<int> links) {
        const double cost = real_cost(available, links);
        if (!meets(t, protection_with(m, links).amounts) || cost >= start_cost) return;
        start_cost = cost;
        out.links = std::move(links);
        out.from_solver = true;
        start_values = values_of(p, m, out.links);
    };
    // An answer that breaks cut rows, completed: the greedy from its links, nearly free to it.
    const auto repair = [&](const std::vector<int>& links) {
        if (links.empty()) return;
        Links priced = available;
        for (int e : links) priced.cost[e] *= 1e-3;
        take(greedy_protection(m, t, priced));
    };
    double bound = 0;
    // The relaxation first, alone, within part of the time: on large programs CBC's own root can
    // outlast the limit, and its bound would be lost with it.
    std::vector<char> used;  // per column of x: the relaxation's answer uses it
    clock::duration greedy_took{};  // kept for completing an answer that breaks cut rows
    {
        Mip relaxed = p.mip;
        std::fill(relaxed.integer.begin(), relaxed.integer.end(), 0);
        const double left = std::chrono::duration<double>(deadline - clock::now()).count();
        const MipAnswer a = solve_mip(relaxed, std::max(0.05, kRelaxedShare * left - 0.25), {});
        if (a.failure.empty() && std::isfinite(a.bound) && a.proven) bound = scaled.real(a.bound);
        // The greedy again, each link's cost lowered by its share in the relaxation's answer.
        if (a.has_answer) {
            Links priced = available;
            used.assign(p.x_link.size(), 0);
            for (size_t c = 0; c < p.x_link.size(); ++c) {
                const int e = p.x_link[c];
                priced.cost[e] *= 1 - 0.999 * std::clamp(a.x[c], 0.0, 1.0);
                used[c] = a.x[c] > kZero;
            }
            const auto greedy_began = clock::now();
            take(greedy_protection(m, t, priced));
            greedy_took = clock::now() - greedy_began;
            // Beside them, the unused links of smallest reduced cost: the relaxation's optimum
            // uses some links it leaves out.
            if (a.reduced.size() == a.x.size()) {
                std::vector<std::pair<double, int>> rest;
                size_t n_used = 0;
                for (size_t c = 0; c < p.x_link.size(); ++c)
                    if (used[c]) ++n_used;
                    else rest.push_back({a.reduced[c], static_cast<int>(c)});
                const size_t more = std::min(rest.size(), static_cast<size_t>(kWiden * n_used));
                std::partial_sort(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(more), rest.end());
                for (size_t i = 0; i < more; ++i) used[rest[i].second] = 1;
            }
        }
    }
    // Branch and cut over the links the relaxation uses, those nearest to use and the start's
    // alone: a far smaller program that settles where the whole one would not, whose answer starts
    // the whole one. Its bound holds for it alone.
    if (improve && !used.empty()) {
        std::vector<char> only(available.size(), 0);
        for (size_t c = 0; c < p.x_link.size(); ++c) only[p.x_link[c]] = used[c];
        for (int e : out.links) only[e] = 1;
        Program support = program(m, t, available, scaled, &only);
        const double left = std::chrono::duration<double>(deadline - greedy_took - clock::now()).count();
        const auto until = clock::now() + std::chrono::duration_cast<clock::duration>(
                                              std::chrono::duration<double>(std::max(0.0, kSupportShare * left)));
        Rounds r = solve_rounds(support, m, values_of(support, m, out.links), until);
        out.rounds += r.rounds;
        if (r.answered) take(std::move(r.links));
        else repair(r.last);
    }
    Rounds r = solve_rounds(p, m, start_values, deadline);
    out.rounds += r.rounds;
    out.failure = r.failure;
    out.limit_hit = r.limit_hit;
    if (std::isfinite(r.bound)) bound = std::max(bound, scaled.real(r.bound));
    if (r.answered) take(std::move(r.links));
    else repair(r.last);
    out.proven = r.proven;
    const double cost = real_cost(available, out.links);
    if (bound > cost - 1e-9 * std::fabs(cost)) bound = cost;
    out.bound = out.proven ? cost : std::min(bound, cost);
    out.proven = out.proven || out.bound == cost;
    return out;
}

}  // namespace netplan::planning
