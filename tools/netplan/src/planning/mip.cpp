#include "planning/mip.h"

#include <coin/Cbc_C_Interface.h>
#include <coin/Clp_C_Interface.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace netplan::planning {
namespace {

struct CbcDeleter {
    void operator()(Cbc_Model* m) const { Cbc_deleteModel(m); }
};

// Flags, bound, then the columns' values, as doubles.
std::string run_cbc(const Mip& p, double seconds, const std::vector<double>& start) {
    const int ncols = static_cast<int>(p.cost.size());
    std::vector<std::vector<std::pair<int, double>>> col(ncols);
    for (size_t r = 0; r < p.rows.size(); ++r)
        for (auto [c, v] : p.rows[r]) col[c].push_back({static_cast<int>(r), v});
    std::vector<CoinBigIndex> begin{0};
    std::vector<int> index;
    std::vector<double> value;
    for (int c = 0; c < ncols; ++c) {
        for (auto [r, v] : col[c]) index.push_back(r), value.push_back(v);
        begin.push_back(static_cast<CoinBigIndex>(index.size()));
    }
    const auto inf = [](double v) {
        return v >= kNoBound ? std::numeric_limits<double>::max()
               : v <= -kNoBound ? -std::numeric_limits<double>::max() : v;
    };
    std::vector<double> rlo, rhi;
    for (size_t r = 0; r < p.rows.size(); ++r) rlo.push_back(inf(p.row_lo[r])), rhi.push_back(inf(p.row_hi[r]));
    if (std::none_of(p.integer.begin(), p.integer.end(), [](char c) { return c != 0; })) {
        // A relaxation: CLP's primal simplex, several times faster here than the dual CBC uses.
        std::unique_ptr<Clp_Simplex, decltype(&Clp_deleteModel)> clp(Clp_newModel(), Clp_deleteModel);
        Clp_loadProblem(clp.get(), ncols, static_cast<int>(p.rows.size()), begin.data(), index.data(),
                        value.data(), p.lo.data(), p.hi.data(), p.cost.data(), rlo.data(), rhi.data());
        Clp_setLogLevel(clp.get(), 0);
        Clp_setMaximumSeconds(clp.get(), std::max(seconds, 0.01));
        Clp_initialPrimalSolve(clp.get());
        const bool optimal = Clp_isProvenOptimal(clp.get()) != 0;
        std::vector<double> d{optimal ? 1.0 : 0.0, optimal ? 1.0 : 0.0, optimal ? 0.0 : 1.0,
                              optimal ? Clp_objectiveValue(clp.get()) : -std::numeric_limits<double>::infinity()};
        if (optimal) {
            d.insert(d.end(), Clp_getColSolution(clp.get()), Clp_getColSolution(clp.get()) + ncols);
            d.insert(d.end(), Clp_getReducedCost(clp.get()), Clp_getReducedCost(clp.get()) + ncols);
        }
        return std::string(reinterpret_cast<const char*>(d.data()), d.size() * sizeof(double));
    }
    std::unique_ptr<Cbc_Model, CbcDeleter> model(Cbc_newModel());
    Cbc_Model* cbc = model.get();
    Cbc_loadProblem(cbc, ncols, static_cast<int>(p.rows.size()), begin.data(), index.data(),
                    value.data(), p.lo.data(), p.hi.data(), p.cost.data(), rlo.data(), rhi.data());
    for (int c = 0; c < ncols; ++c)
        if (p.integer[c]) Cbc_setInteger(cbc, c);
    Cbc_setLogLevel(cbc, 0);
    Cbc_setMaximumSeconds(cbc, std::max(seconds, 0.01));
    Cbc_setAllowableFractionGap(cbc, 1e-9);
    if (static_cast<int>(start.size()) == ncols) {
        std::vector<int> all(ncols);
        for (int c = 0; c < ncols; ++c) all[c] = c;
        Cbc_setMIPStartI(cbc, ncols, all.data(), start.data());
    }
    Cbc_solve(cbc);
    if (Cbc_isAbandoned(cbc)) throw std::runtime_error("abandoned");
    std::vector<double> d(4, 0.0);
    d[2] = Cbc_isSecondsLimitReached(cbc) != 0;
    d[1] = Cbc_isProvenOptimal(cbc) != 0;
    d[3] = d[1] != 0 ? Cbc_getObjValue(cbc)
           : Cbc_isInitialSolveProvenOptimal(cbc) ? Cbc_getBestPossibleObjValue(cbc)
                                                  : -std::numeric_limits<double>::infinity();
    const double* x = Cbc_bestSolution(cbc);
    if (!x && d[1] != 0) x = Cbc_getColSolution(cbc);  // a relaxation's (no integer column)
    if (x) {
        d[0] = 1;
        d.insert(d.end(), x, x + ncols);
    }
    return std::string(reinterpret_cast<const char*>(d.data()), d.size() * sizeof(double));
}

// CBC checks its limit only between steps and solves the root relaxation whole.
constexpr double kGrace = 0.5;

}  // namespace

MipAnswer solve_mip(const Mip& p, double seconds, const std::vector<double>& start, ForkGate* gate) {
    MipAnswer a;
    const IsolatedResult run = run_isolated([&] { return run_cbc(p, seconds, start); }, seconds + kGrace, gate);
    if (run.status == IsolatedResult::kFailed) {
        a.failure = run.why;
        return a;
    }
    a.bound = -std::numeric_limits<double>::infinity();
    if (run.status == IsolatedResult::kTimedOut) {
        a.limit_hit = true;
        return a;
    }
    std::vector<double> d(run.bytes.size() / sizeof(double));
    std::memcpy(d.data(), run.bytes.data(), d.size() * sizeof(double));
    if (d.size() < 4) {
        a.failure = "the solver sent back no answer";
        return a;
    }
    const size_t n = p.cost.size();
    a.has_answer = d[0] != 0 && (d.size() == 4 + n || d.size() == 4 + 2 * n);
    a.proven = d[1] != 0, a.limit_hit = d[2] != 0, a.bound = d[3];
    if (a.has_answer) a.x.assign(d.begin() + 4, d.begin() + 4 + static_cast<std::ptrdiff_t>(n));
    if (a.has_answer && d.size() == 4 + 2 * n) a.reduced.assign(d.begin() + 4 + static_cast<std::ptrdiff_t>(n), d.end());
    return a;
}

}  // namespace netplan::planning
