#include "planning/solve_cover.h"

#include "planning/isolated_run.h"
#include "planning/scaled_costs.h"

#include <coin/Cbc_C_Interface.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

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
// coefficients capped at 1, which keeps large amounts well scaled and means the same, and raised
// to kTinyCoefficient at least, which only loosens the constraint (answers are checked exactly).
constexpr double kTinyCoefficient = 1e-9;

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
                {row + k, std::clamp(static_cast<double>(a) / static_cast<double>(p.rhs[k]), kTinyCoefficient, 1.0)});
    return m;
}

struct CbcDeleter {
    void operator()(Cbc_Model* m) const { Cbc_deleteModel(m); }
};


// What CBC ends with, sent back from its process as doubles: flags, bound, chosen columns.
struct CbcAnswer {
    bool has_answer = false, proven = false, limit_hit = false;
    double bound = 0;
    std::vector<int> columns;
    std::string write() const {
        std::vector<double> d{double(has_answer), double(proven), double(limit_hit), bound};
        for (int c : columns) d.push_back(c);
        return std::string(reinterpret_cast<const char*>(d.data()), d.size() * sizeof(double));
    }
    static CbcAnswer read(const std::string& b) {
        CbcAnswer a;
        std::vector<double> d(b.size() / sizeof(double));
        std::memcpy(d.data(), b.data(), d.size() * sizeof(double));
        if (d.size() < 4) return a;
        a.has_answer = d[0] != 0, a.proven = d[1] != 0, a.limit_hit = d[2] != 0, a.bound = d[3];
        for (size_t i = 4; i < d.size(); ++i) a.columns.push_back(static_cast<int>(d[i]));
        return a;
    }
};

// The solver's process may run this long past its own limit: CBC checks its limit only between
// steps, and solves the root relaxation whole.
constexpr double kGrace = 0.5;

// Branch and cut on the scaled costs from the start answer `start_cols`. Runs in the solver's own
// process (see run_isolated).
std::string run_cbc(const CoverProblem& p, const std::vector<double>& cost,
                    const std::vector<int>& start_cols, double seconds) {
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
    for (int c = 0; c < n; ++c) obj[c] = cost[c];

    std::unique_ptr<Cbc_Model, CbcDeleter> model(Cbc_newModel());
    Cbc_Model* cbc = model.get();
    Cbc_loadProblem(cbc, ncols, static_cast<int>(m.row_lo.size()), start.data(), index.data(),
                    value.data(), lo.data(), hi.data(), obj.data(), m.row_lo.data(), m.row_hi.data());
    for (int c = 0; c < n; ++c) Cbc_setInteger(cbc, c);
    Cbc_setLogLevel(cbc, 0);
    Cbc_setMaximumSeconds(cbc, std::max(seconds, 0.01));
    Cbc_setAllowableFractionGap(cbc, 1e-9);

    // The start answer, its optional rows marked covered.
    std::vector<double> start_value(ncols, 0.0);
    for (int c : start_cols) start_value[c] = 1.0;
    for (int i = 0; i < static_cast<int>(p.optional.size()); ++i)
        for (int c : p.optional[i].columns)
            if (start_value[c] == 1.0) start_value[n + i] = 1.0;
    std::vector<int> all(ncols);
    for (int c = 0; c < ncols; ++c) all[c] = c;
    Cbc_setMIPStartI(cbc, ncols, all.data(), start_value.data());
    Cbc_solve(cbc);

    CbcAnswer a;
    a.limit_hit = Cbc_isSecondsLimitReached(cbc) != 0;
    if (Cbc_isAbandoned(cbc)) throw std::runtime_error("abandoned");
    if (const double* x = Cbc_bestSolution(cbc)) {
        a.has_answer = true;
        for (int c = 0; c < n; ++c)
            if (x[c] > 0.5) a.columns.push_back(c);
    }
    a.proven = Cbc_isProvenOptimal(cbc) != 0;
    // CBC's bound means something only once its root relaxation is solved; before, none is sent.
    a.bound = a.proven ? Cbc_getObjValue(cbc)
              : Cbc_isInitialSolveProvenOptimal(cbc) ? Cbc_getBestPossibleObjValue(cbc)
                                                     : -std::numeric_limits<double>::infinity();
    return a.write();
}
}  // namespace

CoverSolution solve_cover(const CoverProblem& p, double time_limit_seconds,
                          const std::vector<int>& start, ForkGate* gate) {
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    const auto seconds_since = [&] { return std::chrono::duration<double>(clock::now() - t0).count(); };
    CoverSolution s;
    if (p.required.empty() && p.rhs.empty()) {  // nothing left to reach
        s.proven = true;
        s.from = CoverSolution::kStart;
        return s;
    }
    if (satisfies(p, start)) {
        s.columns = start;
        s.from = CoverSolution::kStart;
    } else {
        s.columns = greedy_cover(p);
        s.from = CoverSolution::kGreedy;
    }
    s.cost = cost_of(p, s.columns);
    const double limit = std::max(time_limit_seconds, 0.01);
    const Scaled scaled = scale(p.cost);
    double bound = 0;
    const double left = std::max(limit - seconds_since(), 0.01);
    const IsolatedResult run = run_isolated([&] { return run_cbc(p, scaled.cost, s.columns, left); },
                                            left + kGrace, gate);
    if (run.status == IsolatedResult::kFailed) {
        s.failure = run.why;
        s.bound = 0;
        s.seconds = seconds_since();
        return s;
    }
    s.limit_hit = run.status == IsolatedResult::kTimedOut;
    if (run.status == IsolatedResult::kDone) {
        const CbcAnswer a = CbcAnswer::read(run.bytes);
        s.limit_hit = a.limit_hit;
        std::vector<int> cols;
        for (int c : a.columns)
            if (c >= 0 && c < static_cast<int>(p.cost.size())) cols.push_back(c);
        // Kept only when it holds exactly (the solver works within tolerances) and is cheaper.
        const double cost = cost_of(p, cols);
        if (a.has_answer && satisfies(p, cols) && cost < s.cost) {
            s.columns = std::move(cols);
            s.cost = cost;
            s.from = CoverSolution::kSolver;
        }
        s.proven = a.proven;
        if (std::isfinite(a.bound)) bound = std::max(bound, a.bound);
    }
    // Back from the scaled costs (exactly: a power of two); costs are 0 or more, so 0 bounds every
    // answer; a bound within the solver's tolerance of the answer is the answer's cost.
    bound = std::ldexp(bound, scaled.exponent);
    if (!std::isfinite(bound) || bound < 0) bound = 0;
    if (bound > s.cost - 1e-9 * std::fabs(s.cost)) bound = s.cost;
    s.bound = bound;
    s.proven = s.proven && bound == s.cost;
    s.seconds = seconds_since();
    return s;
}

}  // namespace netplan::planning
