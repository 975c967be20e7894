#include "planning/solve_cover.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <queue>

namespace netplan::planning {
namespace {

// Column-wise view of the rows: required rows first, then optional ones.
struct ByColumn {
    std::vector<std::vector<int>> rows;
    explicit ByColumn(const CoverProblem& p) : rows(p.cost.size()) {
        int r = 0;
        for (const auto& cols : p.required) {
            for (int c : cols) rows[c].push_back(r);
            ++r;
        }
        for (const auto& o : p.optional) {
            for (int c : o.columns) rows[c].push_back(r);
            ++r;
        }
    }
};

}  // namespace

std::vector<int> greedy_cover(const CoverProblem& p) {
    const int nreq = static_cast<int>(p.required.size());
    const int nrows = nreq + static_cast<int>(p.optional.size());
    const ByColumn by(p);
    std::vector<bool> covered(nrows, false);
    std::vector<int64_t> left = p.rhs;  // what each partial constraint still needs
    int64_t open_required = nreq;
    int64_t open_constraints = std::count_if(left.begin(), left.end(), [](int64_t v) { return v > 0; });

    // What a column still brings: one per open required row, and the share of each open
    // constraint's remaining need that its open optional rows meet. It only ever decreases.
    auto value = [&](int c) {
        double v = 0;
        for (int r : by.rows[c]) {
            if (covered[r]) continue;
            if (r < nreq) {
                v += 1;
                continue;
            }
            for (auto [k, a] : p.optional[r - nreq].gives)
                if (left[k] > 0) v += static_cast<double>(std::min(a, left[k])) / left[k];
        }
        return v;
    };
    auto score = [&](int c) {
        const double v = value(c);
        if (v <= 0) return 0.0;
        return p.cost[c] > 0 ? v / p.cost[c] : std::numeric_limits<double>::infinity();
    };
    std::priority_queue<std::pair<double, int>> heap;  // (score, -column): ties to the first column
    for (int c = 0; c < static_cast<int>(p.cost.size()); ++c) heap.push({score(c), -c});
    std::vector<int> chosen;
    while ((open_required > 0 || open_constraints > 0) && !heap.empty()) {
        const auto [s, neg] = heap.top();
        heap.pop();
        const int c = -neg;
        const double now = score(c);
        if (now <= 0) continue;
        if (!heap.empty() && now < heap.top().first) {
            heap.push({now, neg});
            continue;
        }
        chosen.push_back(c);
        for (int r : by.rows[c]) {
            if (covered[r]) continue;
            covered[r] = true;
            if (r < nreq) {
                --open_required;
                continue;
            }
            for (auto [k, a] : p.optional[r - nreq].gives) {
                if (left[k] > 0 && left[k] - a <= 0) --open_constraints;
                left[k] -= a;
            }
        }
    }

    // Drop what the others make redundant, dearest first: a column goes when every required row
    // it covers is covered twice and every constraint keeps its amount without its rows.
    std::vector<int> times(nrows, 0);
    for (int c : chosen)
        for (int r : by.rows[c]) ++times[r];
    std::vector<int64_t> got(p.rhs.size(), 0);
    for (int r = nreq; r < nrows; ++r)
        if (times[r] > 0)
            for (auto [k, a] : p.optional[r - nreq].gives) got[k] += a;
    std::vector<int> order = chosen;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return p.cost[a] > p.cost[b]; });
    std::vector<bool> keep(p.cost.size(), false);
    for (int c : chosen) keep[c] = true;
    std::vector<int64_t> loss(p.rhs.size(), 0);  // zero between columns
    std::vector<int> touched;
    for (int c : order) {
        bool needed = false;
        for (int r : by.rows[c]) {
            if (times[r] > 1) continue;
            if (r < nreq) {
                needed = true;
                break;
            }
            for (auto [k, a] : p.optional[r - nreq].gives) {
                if (loss[k] == 0) touched.push_back(k);
                loss[k] += a;
            }
        }
        for (int k : touched) {
            needed = needed || got[k] - loss[k] < p.rhs[k];
            loss[k] = 0;
        }
        touched.clear();
        if (needed) continue;
        keep[c] = false;
        for (int r : by.rows[c]) {
            if (--times[r] == 0 && r >= nreq)
                for (auto [k, a] : p.optional[r - nreq].gives) got[k] -= a;
        }
    }
    std::vector<int> out;
    for (int c = 0; c < static_cast<int>(p.cost.size()); ++c)
        if (keep[c]) out.push_back(c);
    return out;
}

}  // namespace netplan::planning
