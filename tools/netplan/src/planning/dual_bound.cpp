#include "planning/dual_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace netplan::planning {

double dual_bound(const CoverProblem& p, const std::vector<double>& cost, double upper,
                  std::chrono::steady_clock::time_point deadline) {
    const int n = static_cast<int>(cost.size());
    const int nreq = static_cast<int>(p.required.size());
    const int nopt = static_cast<int>(p.optional.size());
    const int ncon = static_cast<int>(p.rhs.size());
    std::vector<double> u(nreq, 0.0), v(nopt, 0.0), w(ncon, 0.0);
    auto coef = [&](int64_t a, int k) {
        return std::min(1.0, static_cast<double>(a) / static_cast<double>(p.rhs[k]));
    };
    // A start that is feasible for the required rows alone: each column's cost shared out
    // evenly among the required rows it covers.
    std::vector<int> degree(n, 0);
    for (const auto& r : p.required)
        for (int c : r) ++degree[c];
    for (int r = 0; r < nreq; ++r) {
        double m = std::numeric_limits<double>::infinity();
        for (int c : p.required[r]) m = std::min(m, cost[c] / degree[c]);
        u[r] = std::isfinite(m) ? m : 0.0;
    }

    // Then each partial constraint's multiplier at the optimum of its own fractional knapsack:
    // column j brings at most G_j = the sum of its optional rows' coefficients, so the best w
    // maximises w - sum_j max(0, w G_j - c'_j), c' being the cost left after the required rows.
    // The optional rows' multipliers then pass w on to the links: v_i = sum_k coef_ik w_k.
    {
        std::vector<double> left(cost);
        for (int r = 0; r < nreq; ++r)
            for (int c : p.required[r]) left[c] = std::max(0.0, left[c] - u[r]);
        std::vector<std::vector<std::pair<double, double>>> ratio(ncon);  // (c'_j / G_j, G_j)
        std::vector<double> gain(ncon, 0.0);
        std::vector<int> touched;
        std::vector<std::vector<int>> opt_of(n);
        for (int i = 0; i < nopt; ++i)
            for (int c : p.optional[i].columns) opt_of[c].push_back(i);
        for (int c = 0; c < n; ++c) {
            for (int i : opt_of[c])
                for (auto [k, a] : p.optional[i].gives) {
                    if (gain[k] == 0) touched.push_back(k);
                    gain[k] += coef(a, k);
                }
            for (int k : touched) {
                ratio[k].push_back({left[c] / gain[k], gain[k]});
                gain[k] = 0;
            }
            touched.clear();
        }
        for (int k = 0; k < ncon; ++k) {
            std::sort(ratio[k].begin(), ratio[k].end());
            double sum = 0;
            for (auto [r, g] : ratio[k]) {
                sum += g;
                if (sum >= 1) {
                    w[k] = r;
                    break;
                }
            }
        }
        for (int i = 0; i < nopt; ++i)
            for (auto [k, a] : p.optional[i].gives) v[i] += coef(a, k) * w[k];
    }

    std::vector<long double> reduced(n);
    std::vector<char> x(n), y(nopt);
    std::vector<double> gu(nreq), gv(nopt), gw(ncon);
    double best = 0, step = 2.0;
    int since_better = 0;
    for (int iter = 0;; ++iter) {
        // The Lagrangian at (u, v, w), summed in long double and shrunk by a relative 1e-12 so
        // that rounding cannot lift it above the true value.
        long double value = 0;
        for (double a : u) value += a;
        for (double a : w) value += a;
        for (int c = 0; c < n; ++c) reduced[c] = cost[c];
        for (int r = 0; r < nreq; ++r)
            for (int c : p.required[r]) reduced[c] -= u[r];
        for (int i = 0; i < nopt; ++i)
            for (int c : p.optional[i].columns) reduced[c] -= v[i];
        for (int c = 0; c < n; ++c) {
            x[c] = reduced[c] < 0;
            if (x[c]) value += reduced[c];
        }
        for (int i = 0; i < nopt; ++i) {
            long double ry = v[i];
            for (auto [k, a] : p.optional[i].gives) ry -= coef(a, k) * w[k];
            y[i] = ry < 0;
            if (y[i]) value += ry;
        }
        const double bound = static_cast<double>(value - std::fabs(value) * 1e-12L);
        if (bound > best + 1e-12 * std::fabs(best)) {
            best = bound;
            since_better = 0;
        } else if (++since_better >= 20) {
            step /= 2;
            since_better = 0;
        }
        if (step < 1e-6 || best >= upper || (iter % 4 == 0 && std::chrono::steady_clock::now() >= deadline))
            break;
        // Subgradient: the rows' slacks at the Lagrangian's minimiser.
        double norm = 0;
        for (int r = 0; r < nreq; ++r) {
            int got = 0;
            for (int c : p.required[r]) got += x[c];
            gu[r] = 1.0 - got;
        }
        for (int i = 0; i < nopt; ++i) {
            int got = 0;
            for (int c : p.optional[i].columns) got += x[c];
            gv[i] = y[i] - got;  // > 0 when y_i is taken without a link
        }
        std::fill(gw.begin(), gw.end(), 1.0);
        for (int i = 0; i < nopt; ++i)
            if (y[i])
                for (auto [k, a] : p.optional[i].gives) gw[k] -= coef(a, k);
        for (int r = 0; r < nreq; ++r)
            if (u[r] > 0 || gu[r] > 0) norm += gu[r] * gu[r];
        for (int i = 0; i < nopt; ++i)
            if (v[i] > 0 || gv[i] > 0) norm += gv[i] * gv[i];
        for (int k = 0; k < ncon; ++k)
            if (w[k] > 0 || gw[k] > 0) norm += gw[k] * gw[k];
        if (norm <= 0) break;  // the minimiser is feasible: its value is the optimum
        const double t = step * std::max(upper - bound, 1e-9 * std::max(upper, 1e-300)) / norm;
        for (int r = 0; r < nreq; ++r) u[r] = std::max(0.0, u[r] + t * gu[r]);
        for (int i = 0; i < nopt; ++i) v[i] = std::max(0.0, v[i] + t * gv[i]);
        for (int k = 0; k < ncon; ++k) w[k] = std::max(0.0, w[k] + t * gw[k]);
    }
    return std::min(best, upper);
}

}  // namespace netplan::planning
