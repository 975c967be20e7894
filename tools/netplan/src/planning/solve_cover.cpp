#include "planning/solve_cover.h"

#include <coin/Cbc_C_Interface.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace netplan::planning {
namespace {

// CBC reads bounds at or beyond this as none.
constexpr double kInfinity = std::numeric_limits<double>::max();

double cost_of(const CoverProblem& p, const std::vector<int>& cols) {
    long double s = 0;
    for (int c : cols) s += p.cost[c];
    return static_cast<double>(s);
}

// Columns 0 .. n-1 choose the links (binary); column n + i is 1 when optional row i is covered
// (continuous: it can be 1 exactly when one of its links is chosen). Rows: each required row
// covered; y_i <= sum of its links; each partial constraint as sum (a / rhs) y_i >= 1, with
// coefficients capped at 1, which keeps large amounts well scaled and means the same.
struct Matrix {
    std::vector<std::vector<std::pair<int, double>>> col;  // per column: (row, coefficient)
    std::vector<double> row_lo, row_hi;
};

Matrix build(const CoverProblem& p) {
    const int n = static_cast<int>(p.cost.size());
    const int nopt = static_cast<int>(p.optional.size());
    Matrix m;
    m.col.resize(n + nopt);
    int row = 0;
    for (const auto& cols : p.required) {
        for (int c : cols) m.col[c].push_back({row, 1.0});
        m.row_lo.push_back(1.0);
        m.row_hi.push_back(kInfinity);
        ++row;
    }
    for (int i = 0; i < nopt; ++i) {
        for (int c : p.optional[i].columns) m.col[c].push_back({row, -1.0});
        m.col[n + i].push_back({row, 1.0});
        m.row_lo.push_back(-kInfinity);
        m.row_hi.push_back(0.0);
        ++row;
    }
    for (size_t k = 0; k < p.rhs.size(); ++k) {
        m.row_lo.push_back(1.0);
        m.row_hi.push_back(kInfinity);
    }
    for (int i = 0; i < nopt; ++i)
        for (auto [k, a] : p.optional[i].gives)
            m.col[n + i].push_back(
                {row + k, std::min(1.0, static_cast<double>(a) / static_cast<double>(p.rhs[k]))});
    return m;
}

struct CbcDeleter {
    void operator()(Cbc_Model* m) const { Cbc_deleteModel(m); }
};

}  // namespace

CoverSolution solve_cover(const CoverProblem& p, double time_limit_seconds) {
    const auto t0 = std::chrono::steady_clock::now();
    CoverSolution s;
    s.columns = greedy_cover(p);
    s.cost = cost_of(p, s.columns);
    if (p.required.empty() && p.rhs.empty()) {  // nothing left to reach
        s.columns.clear();
        s.cost = 0;
        s.proven = true;
        return s;
    }

    const int n = static_cast<int>(p.cost.size());
    const Matrix m = build(p);
    const int ncols = static_cast<int>(m.col.size());
    std::vector<CoinBigIndex> start{0};
    std::vector<int> index;
    std::vector<double> value, lo(ncols, 0.0), hi(ncols, 1.0), obj(ncols, 0.0);
    for (int c = 0; c < ncols; ++c) {
        for (auto [r, v] : m.col[c]) index.push_back(r), value.push_back(v);
        start.push_back(static_cast<CoinBigIndex>(index.size()));
    }
    for (int c = 0; c < n; ++c) obj[c] = p.cost[c];

    std::unique_ptr<Cbc_Model, CbcDeleter> model(Cbc_newModel());
    Cbc_Model* cbc = model.get();
    Cbc_loadProblem(cbc, ncols, static_cast<int>(m.row_lo.size()), start.data(), index.data(),
                    value.data(), lo.data(), hi.data(), obj.data(), m.row_lo.data(), m.row_hi.data());
    for (int c = 0; c < n; ++c) Cbc_setInteger(cbc, c);
    Cbc_setLogLevel(cbc, 0);
    Cbc_setMaximumSeconds(cbc, std::max(time_limit_seconds, 0.01));
    Cbc_setAllowableFractionGap(cbc, 1e-9);

    // The greedy answer as a start, its optional rows marked covered.
    std::vector<double> start_value(ncols, 0.0);
    for (int c : s.columns) start_value[c] = 1.0;
    for (int i = 0; i < static_cast<int>(p.optional.size()); ++i)
        for (int c : p.optional[i].columns)
            if (start_value[c] == 1.0) start_value[n + i] = 1.0;
    std::vector<int> all(ncols);
    for (int c = 0; c < ncols; ++c) all[c] = c;
    Cbc_setMIPStartI(cbc, ncols, all.data(), start_value.data());
    Cbc_solve(cbc);

    s.limit_hit = Cbc_isSecondsLimitReached(cbc) != 0;
    const double* x = Cbc_bestSolution(cbc);
    if (x) {
        std::vector<int> cols;
        for (int c = 0; c < n; ++c)
            if (x[c] > 0.5) cols.push_back(c);
        // Kept only when it holds exactly (the solver works within tolerances) and is cheaper.
        const double cost = cost_of(p, cols);
        if (satisfies(p, cols) && cost <= s.cost) {
            s.columns = std::move(cols);
            s.cost = cost;
        }
    }
    s.proven = Cbc_isProvenOptimal(cbc) != 0;
    // Columns cost 0 or more, so 0 bounds every answer; a bound within the solver's tolerance of
    // the answer is the answer's cost.
    double bound = s.proven ? Cbc_getObjValue(cbc) : Cbc_getBestPossibleObjValue(cbc);
    if (!std::isfinite(bound) || bound < 0) bound = 0;
    if (bound > s.cost - 1e-9 * std::fabs(s.cost)) bound = s.cost;
    s.bound = bound;
    s.proven = s.proven && bound == s.cost;
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return s;
}

}  // namespace netplan::planning
