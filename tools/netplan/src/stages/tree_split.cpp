#include "stages/tree_split.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>

namespace netplan {
namespace {

// A link as the tree repeats it: both ends in their order and the cost's bits (the tree copies
// the candidate's double, so equal links have equal bits).
struct Key {
    int a, b;
    std::uint64_t cost;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const { return link_hash(k.a, k.b, k.cost); }
};

Key key_of(const Links& l, int i) { return {l.a[i], l.b[i], std::bit_cast<std::uint64_t>(l.cost[i])}; }

}  // namespace

Links not_in_tree(const Links& cand, const Links& tree) {
    // How many tree rows repeat each link; walking the candidates in input order, each of those
    // rows takes the first candidate of its key that is left.
    std::unordered_map<Key, int, KeyHash> rows;
    rows.reserve(static_cast<size_t>(tree.size()));
    for (int t = 0; t < tree.size(); ++t) ++rows[key_of(tree, t)];
    Links out;
    const size_t left = static_cast<size_t>(cand.size()) - static_cast<size_t>(std::min(cand.size(), tree.size()));
    out.a.reserve(left), out.b.reserve(left), out.cost.reserve(left);
    for (int i = 0; i < cand.size(); ++i) {
        const auto it = rows.find(key_of(cand, i));
        if (it != rows.end() && it->second > 0) {
            --it->second;
            continue;
        }
        out.add(cand.a[i], cand.b[i], cand.cost[i]);
    }
    return out;
}

}  // namespace netplan
