#include "stages/tree_split.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <vector>

namespace netplan {
namespace {

// A link as the tree repeats it: both ends in their order and the cost's bits (the tree copies
// the candidate's double, so equal links have equal bits).
using Key = std::tuple<int, int, std::uint64_t>;

Key key_of(const Links& l, int i) { return {l.a[i], l.b[i], std::bit_cast<std::uint64_t>(l.cost[i])}; }

// Positions 0 .. l.size()-1 ordered by key, then by position.
std::vector<int> by_key(const Links& l) {
    std::vector<Key> keys(l.size());
    for (int i = 0; i < l.size(); ++i) keys[i] = key_of(l, i);
    std::vector<int> order(l.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        return keys[x] != keys[y] ? keys[x] < keys[y] : x < y;
    });
    return order;
}

}  // namespace

Links not_in_tree(const Links& cand, const Links& tree) {
    const std::vector<int> c = by_key(cand), t = by_key(tree);
    std::vector<bool> taken(cand.size(), false);
    // Merge the two orders: within a run of equal keys, the k tree rows take the first k
    // candidates (in input order) of the same key.
    size_t i = 0;
    for (size_t j = 0; j < t.size(); ++j) {
        const Key want = key_of(tree, t[j]);
        while (i < c.size() && key_of(cand, c[i]) < want) ++i;
        if (i < c.size() && key_of(cand, c[i]) == want) taken[c[i++]] = true;
    }
    Links out;
    for (int k = 0; k < cand.size(); ++k)
        if (!taken[k]) out.add(cand.a[k], cand.b[k], cand.cost[k]);
    return out;
}

}  // namespace netplan
