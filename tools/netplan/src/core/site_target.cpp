#include "core/site_target.h"

#include "common/union_find.h"
#include "measures/analysis.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace netplan {

Links sites_target_loops(const Points& points, int sites, const Links& current, const Links& available,
                         const Links& loops, int percent) {
    const int n = points.size();
    std::unordered_map<int, int> at;
    for (int i = 0; i < n; ++i) at.emplace(points.id[i], i);
    netstage::UnionFind uf(n);
    for (const Links* l : {&current, &available})
        for (int e = 0; e < l->size(); ++e) {
            const auto x = at.find(l->a[e]), y = at.find(l->b[e]);
            if (x != at.end() && y != at.end()) uf.unite(x->second, y->second);
        }
    std::unordered_map<int, long long> sites_in;  // sub-network root -> its sites
    for (int i = 0; i < sites && i < n; ++i) ++sites_in[uf.find(i)];
    // Each sub-network's rows, in the order added; its prefix kept, all to start with.
    std::map<int, std::vector<int>> rows;  // by root
    std::vector<int> root_of(loops.size(), -1);
    for (int e = 0; e < loops.size(); ++e) {
        const auto x = at.find(loops.a[e]);
        if (x == at.end()) continue;
        root_of[e] = uf.find(x->second);
        rows[root_of[e]].push_back(e);
    }
    std::map<int, size_t> kept;
    for (const auto& [root, r] : rows) kept[root] = r.size();
    const auto network = [&] {
        Links l = current;
        std::map<int, size_t> taken;
        for (int e = 0; e < loops.size(); ++e)
            if (root_of[e] >= 0 && taken[root_of[e]]++ < kept[root_of[e]]) l.add(loops.a[e], loops.b[e], loops.cost[e]);
        return l;
    };
    // Not below the target with k rows: a sub-network's sites on a loop only grow with its rows.
    const auto reached = [&](int root, size_t k) {
        kept[root] = k;
        const std::vector<bool> on = on_a_loop(points, network());
        long long secured = 0;
        for (int i = 0; i < sites && i < n; ++i) secured += on[i] && uf.find(i) == root;
        const long long total = sites_in.count(root) ? sites_in.at(root) : 0;
        return total == 0 || !(static_cast<double>(secured) / static_cast<double>(total) < percent / 100.0);
    };
    for (auto& [root, r] : rows) {
        size_t lo = 0, hi = r.size();  // the least k reached lies in [lo, hi]; hi when none is
        if (!reached(root, hi)) {
            kept[root] = hi;
            continue;
        }
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (reached(root, mid)) hi = mid;
            else lo = mid + 1;
        }
        kept[root] = lo;
    }
    Links out;
    std::map<int, size_t> taken;
    for (int e = 0; e < loops.size(); ++e)
        if (root_of[e] >= 0 && taken[root_of[e]]++ < kept[root_of[e]]) out.add(loops.a[e], loops.b[e], loops.cost[e]);
    return out;
}

}  // namespace netplan
