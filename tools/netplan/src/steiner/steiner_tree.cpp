#include "steiner/steiner_tree.h"

#include "steiner/dual_ascent.h"
#include "steiner/key_moves.h"
#include "steiner/mehlhorn.h"
#include "steiner/reductions.h"
#include "steiner/steiner_vertices.h"
#include "steiner/tree.h"
#include "steiner/tree_mst.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <stdexcept>

namespace netplan::steiner {

namespace {

// The cheaper of two trees; the first when the second saves no more than rounding.
bool cheaper(double candidate, double current) { return candidate < current - 1e-9 * (1 + current); }

// Extra roots tried while the graph is small: the bound from each on the reduced graph, and a
// second start from each ascent's saturated arcs on the whole graph. Their work grows with the
// edges times the roots, held near kRootWork edges; a graph of a million edges gets none.
constexpr double kRootWork = 3e5;
constexpr int kMaxRoots = 8;

int extra_roots(const Graph& g) {
    const double by_work = std::floor(kRootWork / std::max<double>(1.0, static_cast<double>(g.edges.size())));
    const int terminals = static_cast<int>(g.terminals.size()) - 1;
    return static_cast<int>(std::min<double>({by_work, double(kMaxRoots), double(std::max(terminals, 0))}));
}

// Terminal k of `count` roots spread over the terminals' order, the first being terminals[0].
int spread_root(const std::vector<int>& terminals, int k, int count) {
    return terminals[static_cast<std::size_t>(k) * terminals.size() / static_cast<std::size_t>(count)];
}

// Rounds of all the local searches until one saves less than options.min_pass_gain; each move
// keeps one tree holding every terminal and lowers its cost.
void local_search(const Graph& g, const Adjacency& adj, std::vector<int>& tree, double& cost,
                  const SteinerOptions& options, int& passes) {
    for (bool better = g.terminals.size() >= 2; better && passes < options.max_passes; ++passes) {
        better = false;
        const double before = cost;
        std::vector<int> next = mst_prune(g, adj, tree_vertices(g, tree));
        if (const double c = tree_cost(g, next); cheaper(c, cost)) tree = std::move(next), cost = c, better = true;
        int made = 0;
        next = key_moves(g, adj, tree, made);
        if (const double c = tree_cost(g, next); made > 0 && cheaper(c, cost))
            tree = std::move(next), cost = c, better = true;
        next = steiner_vertex_moves(g, adj, tree, made);
        if (const double c = tree_cost(g, next); made > 0 && cheaper(c, cost))
            tree = std::move(next), cost = c, better = true;
        better = better && before - cost > options.min_pass_gain * before;
    }
}

}  // namespace

SteinerResult steiner_tree(const Graph& g, const std::optional<std::vector<int>>& start,
                           const SteinerOptions& options) {
    const auto t0 = std::chrono::steady_clock::now();
    check_graph(g);
    const Adjacency adj = adjacency(g);
    SteinerResult r;
    std::vector<int> tree;
    if (start) {
        if (const std::string fault = tree_fault(g, *start); !fault.empty())
            throw std::invalid_argument("starting tree: " + fault);
        tree = prune_leaves(g, adj, *start);
    } else {
        tree = mehlhorn_tree(g, adj, g.terminals);  // throws when terminals are not joined
        tree = mst_prune(g, adj, tree_vertices(g, tree));
    }
    r.start_cost = tree_cost(g, tree);
    double cost = r.start_cost;
    local_search(g, adj, tree, cost, options, r.passes);
    const int roots = extra_roots(g);
    // Second starts: the minimum spanning tree of what a complete ascent's saturated arcs reach
    // from a root (it joins every terminal), improved as the first. They search, with no time
    // limit; the bound is the ascents' below. None when no search is asked (max_passes 0).
    for (int k = 1; k <= roots && options.max_passes > 0; ++k) {
        const int root = spread_root(g.terminals, k, roots + 1);
        const DualAscent da = dual_ascent(g, 0, root, true);
        std::vector<int> other = mst_prune(g, adj, saturated_reach(g, da.reduced, root));
        if (!tree_fault(g, other).empty()) continue;
        double c = tree_cost(g, other);
        local_search(g, adj, other, c, options, r.passes);
        if (cheaper(c, cost)) tree = std::move(other), cost = c;
    }
    r.edges = std::move(tree);
    r.cost = cost;
    const auto t1 = std::chrono::steady_clock::now();
    if (g.terminals.size() >= 2) {
        // The best of the ascents from several roots; options.bound_seconds limits them all
        // together, the first root always ascending.
        const Reduced red = reduce(g);
        const int reduced_roots = std::max(0, std::min<int>(roots, static_cast<int>(red.graph.terminals.size()) - 1));
        double bound = 0;
        for (int k = 0; k <= reduced_roots; ++k) {
            double left = 0;
            if (options.bound_seconds > 0) {
                left = options.bound_seconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
                if (k > 0 && left <= 0) break;
                left = std::max(left, 1e-12);
            }
            const int root = red.graph.terminals.empty() ? -1 : spread_root(red.graph.terminals, k, reduced_roots + 1);
            const DualAscent da = dual_ascent(red.graph, left, root);
            bound = std::max(bound, red.fixed_cost + da.lower_bound);
            if (k == 0) r.bound_complete = da.complete;
            if (!da.complete) break;
        }
        r.lower_bound = std::min(bound, r.cost);
    }
    const auto t2 = std::chrono::steady_clock::now();
    r.seconds = std::chrono::duration<double>(t2 - t0).count();
    r.bound_seconds = std::chrono::duration<double>(t2 - t1).count();
    return r;
}

}  // namespace netplan::steiner
