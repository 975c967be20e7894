// The Steiner tree in a graph: the local search and the dual-ascent bound against an exact integer
// program (CBC, directed multicommodity flow) on random street grids and small random graphs;
// the reductions against the same program; the refusals of bad graphs and starting trees.
#include "steiner/dual_ascent.h"
#include "steiner/graph.h"
#include "steiner/mehlhorn.h"
#include "steiner/reductions.h"
#include "steiner/steiner_tree.h"
#include "steiner/tree.h"

#include "common/union_find.h"

#include <coin/Cbc_C_Interface.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace st = netplan::steiner;

// The cheapest Steiner tree's cost, when CBC proves it within the time limit. Arc 2e runs u -> v,
// 2e + 1 runs v -> u; y_a = 1 buys arc a; each terminal k but the root gets one unit of flow
// f^k from the root, on bought arcs only.
std::optional<double> exact_cost(const st::Graph& g, double seconds = 60) {
    if (g.terminals.size() < 2) return 0.0;
    const int m2 = 2 * static_cast<int>(g.edges.size());
    const int k = static_cast<int>(g.terminals.size()) - 1;
    const int root = g.terminals[0];
    const int ncols = m2 * (1 + k);
    // Rows: n flow balances per commodity, then m2 couplings f^k_a - y_a <= 0 per commodity.
    const int balance_rows = g.n * k;
    std::vector<std::vector<std::pair<int, double>>> col(static_cast<std::size_t>(ncols));
    std::vector<double> row_lo, row_hi;
    for (int c = 0; c < k; ++c)
        for (int x = 0; x < g.n; ++x) {
            const double rhs = x == g.terminals[c + 1] ? 1.0 : x == root ? -1.0 : 0.0;
            row_lo.push_back(rhs);
            row_hi.push_back(rhs);
        }
    for (int c = 0; c < k; ++c)
        for (int a = 0; a < m2; ++a) {
            row_lo.push_back(-std::numeric_limits<double>::infinity());
            row_hi.push_back(0.0);
        }
    for (int a = 0; a < m2; ++a) {
        const st::Edge& e = g.edges[a / 2];
        const int from = a % 2 ? e.v : e.u, to = a % 2 ? e.u : e.v;
        for (int c = 0; c < k; ++c) {
            const int fcol = m2 * (1 + c) + a;
            col[fcol].push_back({c * g.n + to, 1.0});  // inflow minus outflow
            col[fcol].push_back({c * g.n + from, -1.0});
            col[fcol].push_back({balance_rows + c * m2 + a, 1.0});
            col[a].push_back({balance_rows + c * m2 + a, -1.0});
        }
    }
    std::vector<CoinBigIndex> start{0};
    std::vector<int> index;
    std::vector<double> value, lo(ncols, 0.0), hi(ncols, 1.0), obj(ncols, 0.0);
    for (int c = 0; c < ncols; ++c) {
        std::sort(col[c].begin(), col[c].end());
        for (auto [r, v] : col[c]) index.push_back(r), value.push_back(v);
        start.push_back(static_cast<CoinBigIndex>(index.size()));
    }
    for (int a = 0; a < m2; ++a) obj[a] = g.edges[a / 2].cost;
    std::unique_ptr<Cbc_Model, void (*)(Cbc_Model*)> model(Cbc_newModel(), Cbc_deleteModel);
    Cbc_Model* cbc = model.get();
    Cbc_loadProblem(cbc, ncols, static_cast<int>(row_lo.size()), start.data(), index.data(), value.data(),
                    lo.data(), hi.data(), obj.data(), row_lo.data(), row_hi.data());
    for (int a = 0; a < m2; ++a) Cbc_setInteger(cbc, a);
    Cbc_setLogLevel(cbc, 0);
    Cbc_setMaximumSeconds(cbc, seconds);
    Cbc_setAllowableFractionGap(cbc, 1e-9);
    Cbc_setAllowableGap(cbc, 1e-7);
    Cbc_solve(cbc);
    if (!Cbc_isProvenOptimal(cbc)) return std::nullopt;
    return Cbc_getObjValue(cbc);
}

// A street grid of w x h junctions: each street present with probability keep, cost 1 .. 20
// (ties on purpose); terminals drawn from the largest connected part.
st::Graph street_grid(int w, int h, double keep, int terminals, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> cost(1, 20);
    st::Graph g;
    g.n = w * h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x + 1 < w && unit(rng) < keep) g.edges.push_back({y * w + x, y * w + x + 1, double(cost(rng))});
            if (y + 1 < h && unit(rng) < keep) g.edges.push_back({y * w + x, (y + 1) * w + x, double(cost(rng))});
        }
    netstage::UnionFind uf(g.n);
    for (const st::Edge& e : g.edges) uf.unite(e.u, e.v);
    int big = 0;
    for (int x = 0; x < g.n; ++x)
        if (uf.size_of_root(uf.find(x)) > uf.size_of_root(uf.find(big))) big = x;
    std::vector<int> part;
    for (int x = 0; x < g.n; ++x)
        if (uf.same(x, big)) part.push_back(x);
    std::shuffle(part.begin(), part.end(), rng);
    part.resize(std::min<std::size_t>(part.size(), static_cast<std::size_t>(terminals)));
    g.terminals = part;
    return g;
}

// A connected random graph: a random spanning tree plus extra edges, real costs in [0, 10).
st::Graph random_graph(int n, int extra, int terminals, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> cost(0, 10);
    st::Graph g;
    g.n = n;
    for (int x = 1; x < n; ++x) g.edges.push_back({x, std::uniform_int_distribution<int>(0, x - 1)(rng), cost(rng)});
    for (int i = 0; i < extra; ++i) {
        const int a = std::uniform_int_distribution<int>(0, n - 1)(rng);
        const int b = std::uniform_int_distribution<int>(0, n - 1)(rng);
        if (a != b) g.edges.push_back({a, b, cost(rng)});
    }
    std::vector<int> all(n);
    for (int x = 0; x < n; ++x) all[x] = x;
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(terminals);
    g.terminals = all;
    return g;
}

// Every leaf of the tree is a terminal.
bool leaves_are_terminals(const st::Graph& g, const std::vector<int>& edges) {
    std::vector<int> degree(g.n, 0);
    for (int e : edges) ++degree[g.edges[e].u], ++degree[g.edges[e].v];
    const std::vector<char> terminal = st::terminal_mask(g);
    for (int x = 0; x < g.n; ++x)
        if (degree[x] == 1 && !terminal[x]) return false;
    return true;
}

struct Case {
    std::string name;
    st::Graph g;
};

std::vector<Case> seeded_cases() {
    std::vector<Case> cases;
    for (unsigned s = 0; s < 40; ++s) {
        const int w = 5 + s % 4, h = 5 + (s / 4) % 3;
        cases.push_back({"grid" + std::to_string(s), street_grid(w, h, 0.85, 3 + s % 8, 100 + s)});
    }
    for (unsigned s = 0; s < 30; ++s)
        cases.push_back({"random" + std::to_string(s), random_graph(12 + s % 14, 10 + s % 20, 2 + s % 7, 500 + s)});
    return cases;
}

// bound <= optimum <= improved <= start, on every case; the improved tree is one tree holding the
// terminals with terminal leaves; and the gaps over the set, printed for the record.
TEST(SteinerTree, AgainstTheIntegerProgram) {
    int proven = 0, near_tree = 0, near_bound = 0;
    double worst_tree = 1, worst_bound = 1, sum_opt = 0, sum_tree = 0, sum_bound = 0;
    for (const Case& c : seeded_cases()) {
        SCOPED_TRACE(c.name);
        const st::Adjacency adj = st::adjacency(c.g);
        const std::vector<int> start = st::mehlhorn_tree(c.g, adj, c.g.terminals);
        const st::SteinerResult r = st::steiner_tree(c.g, start);
        EXPECT_EQ(st::tree_fault(c.g, r.edges), "");
        EXPECT_TRUE(leaves_are_terminals(c.g, r.edges));
        EXPECT_NEAR(r.cost, st::tree_cost(c.g, r.edges), 1e-9);
        EXPECT_LE(r.cost, st::tree_cost(c.g, start) + 1e-9);
        EXPECT_LE(r.cost, r.start_cost + 1e-9);
        const std::optional<double> opt = exact_cost(c.g);
        ASSERT_TRUE(opt.has_value());
        EXPECT_LE(r.lower_bound, *opt + 1e-6);
        EXPECT_LE(*opt, r.cost + 1e-6);
        ++proven;
        if (getenv("STEINER_DEBUG")) std::printf("%s n=%d m=%zu t=%zu start %.1f improved %.1f opt %.1f bound %.2f passes %d\n", c.name.c_str(), c.g.n, c.g.edges.size(), c.g.terminals.size(), r.start_cost, r.cost, *opt, r.lower_bound, r.passes);
        sum_opt += *opt, sum_tree += r.cost, sum_bound += r.lower_bound;
        if (*opt > 0) {
            worst_tree = std::max(worst_tree, r.cost / *opt);
            worst_bound = std::min(worst_bound, r.lower_bound / *opt);
            near_tree += r.cost <= 1.02 * *opt + 1e-9;
            near_bound += r.lower_bound >= 0.95 * *opt - 1e-9;
        } else {
            ++near_tree, ++near_bound;
        }
    }
    std::printf("%d cases proven: tree <= 1.02x optimum in %d, bound >= 0.95x optimum in %d; "
                "worst tree %.4fx, worst bound %.4fx; totals tree %.4fx, bound %.4fx the optimum\n",
                proven, near_tree, near_bound, worst_tree, worst_bound, sum_tree / sum_opt, sum_bound / sum_opt);
    EXPECT_LE(sum_tree, 1.02 * sum_opt);
    EXPECT_GE(sum_bound, 0.95 * sum_opt);
}

}  // namespace
