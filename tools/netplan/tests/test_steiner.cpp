// The Steiner tree in a graph: the local search and the dual-ascent bound against an exact integer
// program (CBC, directed multicommodity flow) on random street grids and small random graphs;
// the reductions against the same program; the refusals of bad graphs and starting trees.
#include "steiner/dual_ascent.h"
#include "steiner/graph.h"
#include "steiner/mehlhorn.h"
#include "steiner/reductions.h"
#include "steiner/steiner_tree.h"
#include "steiner/tree_report.h"
#include "steiner/tree.h"
#include "steiner/tree_links.h"

#include "tools/netplan/bench/street_grid.h"

#include <coin/Cbc_C_Interface.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
        cases.push_back({"grid" + std::to_string(s), netplan::bench::street_grid(w, h, 0.85, 3 + s % 8, 100 + s)});
    }
    for (unsigned s = 0; s < 30; ++s)
        cases.push_back({"random" + std::to_string(s), random_graph(12 + s % 14, 10 + s % 20, 2 + s % 7, 500 + s)});
    for (unsigned s = 0; s < 6; ++s)
        cases.push_back({"city" + std::to_string(s), netplan::bench::street_grid(9 + s % 3, 10, 0.9, 8 + s, 900 + s)});
    return cases;
}

// bound <= optimum <= improved <= start, on every case; the improved tree is one tree holding the
// terminals with terminal leaves, at most 1.02x the optimum, and the bound at least 0.95x it;
// the gaps over the set, printed for the record.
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
        sum_opt += *opt, sum_tree += r.cost, sum_bound += r.lower_bound;
        if (*opt > 0) {
            worst_tree = std::max(worst_tree, r.cost / *opt);
            worst_bound = std::min(worst_bound, r.lower_bound / *opt);
            near_tree += r.cost <= 1.02 * *opt + 1e-9;
            near_bound += r.lower_bound >= 0.95 * *opt - 1e-9;
            EXPECT_LE(r.cost, 1.02 * *opt + 1e-9) << "optimum " << *opt << ", bound " << r.lower_bound;
            EXPECT_GE(r.lower_bound, 0.95 * *opt - 1e-9) << "optimum " << *opt << ", tree " << r.cost;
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

// Larger grids, where many moves are made in one pass: every tree is one tree holding the
// terminals, with terminal leaves, no dearer than where it started and no cheaper than the bound.
TEST(SteinerTree, ManyMovesAPassKeepATree) {
    for (unsigned s = 0; s < 60; ++s) {
        SCOPED_TRACE(s);
        const st::Graph g = netplan::bench::street_grid(20 + s % 20, 25, 0.8 + 0.005 * (s % 30), 5 + 3 * s, 2000 + s);
        const st::Adjacency adj = st::adjacency(g);
        const std::vector<int> start = st::mehlhorn_tree(g, adj, g.terminals);
        const st::SteinerResult r = st::steiner_tree(g, start);
        EXPECT_EQ(st::tree_fault(g, r.edges), "");
        EXPECT_TRUE(leaves_are_terminals(g, r.edges));
        EXPECT_LE(r.cost, st::tree_cost(g, start) + 1e-9);
        EXPECT_LE(r.lower_bound, r.cost + 1e-9);
    }
}

// A tree cut into links at its key vertices: each link a path of tree edges between two key
// vertices through non-terminals of degree two, every tree edge in one link, the junctions exactly
// the non-terminals of degree three or more.
TEST(SteinerTree, LinksBetweenKeyVertices) {
    for (unsigned s = 0; s < 20; ++s) {
        SCOPED_TRACE(s);
        const st::Graph g = netplan::bench::street_grid(15, 15, 0.9, 4 + 2 * s, 3000 + s);
        const st::Adjacency adj = st::adjacency(g);
        const st::SteinerResult r = st::steiner_tree(g, std::nullopt);
        const st::TreeLinks tl = st::tree_links(g, adj, r.edges);
        std::vector<int> degree(g.n, 0);
        for (int e : r.edges) ++degree[g.edges[e].u], ++degree[g.edges[e].v];
        const std::vector<char> terminal = st::terminal_mask(g);
        std::vector<int> junctions;
        for (int x = 0; x < g.n; ++x)
            if (!terminal[x] && degree[x] >= 3) junctions.push_back(x);
        EXPECT_EQ(tl.junctions, junctions);
        auto key = [&](int x) { return terminal[x] || degree[x] >= 3; };
        std::vector<int> all;
        double sum = 0;
        for (const st::TreeLink& l : tl.links) {
            ASSERT_FALSE(l.edges.empty());
            EXPECT_TRUE(key(l.from) && key(l.to));
            int at = l.from;
            double cost = 0;
            for (std::size_t i = 0; i < l.edges.size(); ++i) {
                const st::Edge& e = g.edges[l.edges[i]];
                ASSERT_TRUE(e.u == at || e.v == at);
                at = e.u == at ? e.v : e.u;
                cost += e.cost;
                if (i + 1 < l.edges.size()) EXPECT_FALSE(key(at));
            }
            EXPECT_EQ(at, l.to);
            EXPECT_DOUBLE_EQ(l.cost, cost);
            sum += cost;
            all.insert(all.end(), l.edges.begin(), l.edges.end());
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, r.edges);
        EXPECT_NEAR(sum, r.cost, 1e-9);
    }
}

// The reductions keep the optimum's cost: the reduced problem's optimum plus the fixed cost is
// the original's; dual ascent bounds both, from any root.
TEST(SteinerTree, ReductionsKeepTheOptimum) {
    for (const Case& c : seeded_cases()) {
        if (c.name.rfind("city", 0) == 0) continue;  // two programs each: too slow for a test
        SCOPED_TRACE(c.name);
        const st::Reduced red = st::reduce(c.g);
        EXPECT_NO_THROW(st::check_graph(red.graph));
        EXPECT_LE(red.graph.edges.size(), c.g.edges.size());
        const std::optional<double> opt = exact_cost(c.g), reduced = exact_cost(red.graph);
        ASSERT_TRUE(opt && reduced);
        EXPECT_NEAR(red.fixed_cost + *reduced, *opt, 1e-6);
        // Dual ascent from any terminal as root bounds it, and its arcs of reduced cost 0 reach every terminal.
        for (const int root : c.g.terminals) {
            const st::DualAscent da = st::dual_ascent(c.g, 0, root, true);
            EXPECT_LE(da.lower_bound, *opt + 1e-6) << "root " << root;
            const std::vector<char> in = st::saturated_reach(c.g, da.reduced, root);
            for (const int t : c.g.terminals) EXPECT_TRUE(in[t]) << "root " << root << ", terminal " << t;
        }
    }
}

// Small cases whose answer is known without a solver.
TEST(SteinerTree, KnownAnswers) {
    // Two terminals: the shortest path, and dual ascent proves it.
    st::Graph path{5, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {0, 4, 2}, {4, 3, 2.5}}, {0, 3}};
    st::SteinerResult r = st::steiner_tree(path, std::vector<int>{3, 4});
    EXPECT_DOUBLE_EQ(r.cost, 3);
    EXPECT_EQ(r.edges, (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(r.lower_bound, 3, 1e-6);
    // A star through a non-terminal centre beats every tree on the terminals alone.
    st::Graph star{4, {{0, 3, 1}, {1, 3, 1}, {2, 3, 1}, {0, 1, 1.9}, {1, 2, 1.9}, {0, 2, 1.9}}, {0, 1, 2}};
    r = st::steiner_tree(star, std::vector<int>{3, 4});
    EXPECT_DOUBLE_EQ(r.cost, 3);
    EXPECT_EQ(r.edges, (std::vector<int>{0, 1, 2}));
    // Every vertex a terminal: a minimum spanning tree (here 1 + 2 + 3 of the square with a diagonal).
    st::Graph all{4, {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 0, 4}, {0, 2, 5}}, {0, 1, 2, 3}};
    r = st::steiner_tree(all, std::nullopt);
    EXPECT_DOUBLE_EQ(r.cost, 6);
    // No terminal or one: the empty tree, bound 0; free edges: cost 0 and gap 0.
    st::Graph one{3, {{0, 1, 1}, {1, 2, 1}}, {1}};
    r = st::steiner_tree(one, std::vector<int>{0, 1});
    EXPECT_TRUE(r.edges.empty());
    EXPECT_EQ(r.cost, 0);
    EXPECT_EQ(r.lower_bound, 0);
    one.terminals.clear();
    EXPECT_TRUE(st::steiner_tree(one, std::nullopt).edges.empty());
    st::Graph free_edges{3, {{0, 1, 0}, {1, 2, 0}, {0, 2, 0}}, {0, 2}};
    r = st::steiner_tree(free_edges, std::nullopt);
    EXPECT_EQ(st::tree_fault(free_edges, r.edges), "");
    EXPECT_EQ(st::steiner_report(r).gap_percent, 0);
    // A starting tree with a dangling non-terminal branch is pruned before it is improved.
    st::Graph dangling{4, {{0, 1, 1}, {1, 2, 1}, {1, 3, 5}}, {0, 2}};
    r = st::steiner_tree(dangling, std::vector<int>{0, 1, 2});
    EXPECT_EQ(r.edges, (std::vector<int>{0, 1}));
    EXPECT_DOUBLE_EQ(r.start_cost, 2);
}

// The same input gives the same tree, on a grid full of equal costs.
TEST(SteinerTree, SameInputSameTree) {
    const st::Graph g = netplan::bench::street_grid(30, 30, 0.9, 60, 7);
    const st::SteinerResult a = st::steiner_tree(g, std::nullopt), b = st::steiner_tree(g, std::nullopt);
    EXPECT_EQ(a.edges, b.edges);
    EXPECT_EQ(a.lower_bound, b.lower_bound);
}

// A time limit stops the dual ascent early: its bound is weaker but holds, and says so.
TEST(SteinerTree, TimeLimitWeakensTheBound) {
    const st::Graph g = netplan::bench::street_grid(60, 60, 0.95, 400, 11);
    st::SteinerOptions limited;
    limited.bound_seconds = 1e-9;
    const st::SteinerResult full = st::steiner_tree(g, std::nullopt), cut = st::steiner_tree(g, std::nullopt, limited);
    EXPECT_TRUE(full.bound_complete);
    EXPECT_FALSE(cut.bound_complete);
    EXPECT_EQ(cut.edges, full.edges);
    EXPECT_LT(cut.lower_bound, full.lower_bound);
    EXPECT_FALSE(st::steiner_report(cut).bound_complete);
}

// The summary's figures and the terminal's line.
TEST(SteinerTree, ReportLine) {
    struct Line {
        st::SteinerResult r;
        std::string text;
    };
    auto result = [](double cost, double bound, bool complete) {
        st::SteinerResult r;
        r.cost = cost, r.lower_bound = bound, r.bound_complete = complete, r.seconds = 1.5;
        return r;
    };
    const std::vector<Line> lines{
        {result(12, 12, true), "tree       steiner: trenches cost 12, the cheapest possible, 1.50 s\n"},
        {result(101.4275, 100, true),
         "tree       steiner: trenches cost at most 1.4% above the cheapest possible (101.427, bound 100), 1.50 s\n"},
        {result(100.05, 100, false),
         "tree       steiner: trenches cost at most 0.05% above the cheapest possible (100.05, bound 100), "
         "bound stopped by its time limit, 1.50 s\n"},
        {result(0, 0, true), "tree       steiner: trenches cost 0, the cheapest possible, 1.50 s\n"},
        // A bound that the dual ascent's sums leave a rounding below the cost is reached.
        {result(370603.00000015, 370603, true), "tree       steiner: trenches cost 370603, the cheapest possible, 1.50 s\n"},
    };
    for (const Line& l : lines) {
        char* buf = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&buf, &size);
        st::print_tree_line(out, st::steiner_report(l.r));
        std::fclose(out);
        EXPECT_EQ(std::string(buf, size), l.text);
        std::free(buf);
    }
    EXPECT_NEAR(st::steiner_report(result(101.4275, 100, true)).gap_percent, 1.4275, 1e-9);
    EXPECT_DOUBLE_EQ(st::steiner_report(result(5, 0, true)).gap_percent, 100);
}

// Bad graphs and starting trees are refused with a message naming the edge or terminal.
TEST(SteinerTree, RefusesBadInput) {
    const st::Graph good{4, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 0, 1}}, {0, 2}};
    struct Bad {
        std::string what;
        st::Graph g;
        std::optional<std::vector<int>> start;
        std::string message;
    };
    auto with = [&](auto change) {
        st::Graph g = good;
        change(g);
        return g;
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Bad> cases{
        {"negative count", with([](st::Graph& g) { g.n = -1; }), std::nullopt, "-1 vertices"},
        {"end outside", with([](st::Graph& g) { g.edges[2].v = 4; }), std::nullopt, "edge 2 (2, 4): an end outside"},
        {"loop", with([](st::Graph& g) { g.edges[1].v = 1; }), std::nullopt, "edge 1 (1, 1): joins a vertex to itself"},
        {"negative cost", with([](st::Graph& g) { g.edges[3].cost = -1; }), std::nullopt, "edge 3 (3, 0): cost"},
        {"cost not a number", with([](st::Graph& g) { g.edges[0].cost = nan; }), std::nullopt, "edge 0 (0, 1): cost"},
        {"terminal outside", with([](st::Graph& g) { g.terminals.push_back(9); }), std::nullopt, "terminal 2 (vertex 9): outside"},
        {"terminal twice", with([](st::Graph& g) { g.terminals.push_back(0); }), std::nullopt,
         "terminal 2 (vertex 0): listed already as terminal 0"},
        {"terminals apart", with([](st::Graph& g) { g.edges.resize(1); }), std::nullopt, "no path joins vertices 0 and 2"},
        {"start id outside", good, std::vector<int>{0, 7}, "starting tree: tree edge 1 (edge id 7): no such edge"},
        {"start id twice", good, std::vector<int>{0, 0}, "starting tree: tree edge 1 (edge id 0): listed twice"},
        {"start cycle", good, std::vector<int>{0, 1, 2, 3}, "starting tree: tree edge 3 (edge id 3): closes a cycle"},
        {"start misses a terminal", good, std::vector<int>{0}, "starting tree: terminal 1 (vertex 2) is not joined"},
        {"start with a stray edge", with([](st::Graph& g) { g.n = 6, g.edges.push_back({4, 5, 1}); }),
         std::vector<int>{0, 1, 4}, "starting tree: tree edge 2 (edge id 4) is not joined"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            st::steiner_tree(c.g, c.start);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
