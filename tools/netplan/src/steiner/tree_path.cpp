#include "steiner/tree_path.h"

#include <algorithm>

namespace netplan::steiner {

std::vector<int> tree_path(const RootedTree& t, int a, int b, int max_steps) {
    if (!t.on(a) || !t.on(b)) return {};
    std::vector<int> up_a{a}, up_b{b};
    int steps = 0;
    while (a != b) {
        if (++steps > max_steps) return {};
        if (t.depth[a] >= t.depth[b]) up_a.push_back(a = t.parent[a]);
        else up_b.push_back(b = t.parent[b]);
    }
    up_b.pop_back();  // the meeting vertex ends up_a already
    up_a.insert(up_a.end(), up_b.rbegin(), up_b.rend());
    return up_a;
}

}  // namespace netplan::steiner
