#include "steiner/steiner_tree.h"

#include "steiner/dual_ascent.h"
#include "steiner/key_moves.h"
#include "steiner/mehlhorn.h"
#include "steiner/reductions.h"
#include "steiner/steiner_vertices.h"
#include "steiner/tree.h"
#include "steiner/tree_mst.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace netplan::steiner {

namespace {

// The cheaper of two trees; the first when the second saves no more than rounding.
bool cheaper(double candidate, double current) { return candidate < current - 1e-9 * (1 + current); }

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
    // Each move keeps one tree holding every terminal and lowers its cost; a round that lowers it
    // by less than options.min_pass_gain ends the search.
    for (bool better = g.terminals.size() >= 2; better && r.passes < options.max_passes; ++r.passes) {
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
    r.edges = std::move(tree);
    r.cost = cost;
    const auto t1 = std::chrono::steady_clock::now();
    if (g.terminals.size() >= 2) {
        const Reduced red = reduce(g);
        const DualAscent da = dual_ascent(red.graph, options.bound_seconds);
        r.lower_bound = std::min(red.fixed_cost + da.lower_bound, r.cost);
        r.bound_complete = da.complete;
    }
    const auto t2 = std::chrono::steady_clock::now();
    r.seconds = std::chrono::duration<double>(t2 - t0).count();
    r.bound_seconds = std::chrono::duration<double>(t2 - t1).count();
    return r;
}

}  // namespace netplan::steiner
