#include "steiner/key_pass.h"

#include "steiner/tree.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace netplan::steiner {

KeyPass::KeyPass(const Graph& g, const Adjacency& adj, const std::vector<int>& tree)
    : g_(g), adj_(adj), tree_(tree) {
    const std::size_t n = static_cast<std::size_t>(g.n);
    in_edge_.assign(g.edges.size(), 0);
    degree_.assign(n, 0);
    for (int e : tree) {
        in_edge_[e] = 1;
        ++degree_[g.edges[e].u];
        ++degree_[g.edges[e].v];
    }
    terminal_ = terminal_mask(g);
    rt_ = root_tree(g, adj, in_edge_, g.terminals[0]);
    kp_ = key_paths(g, rt_, terminal_, degree_);
    vor_ = voronoi(g, adj, rt_.order);
    region_first_.assign(n + 1, 0);
    below_start_.assign(n + 1, 0);
    for (int x = 0; x < g.n; ++x)
        if (vor_.base[x] >= 0) ++region_first_[vor_.base[x] + 1];
    for (int p = 0; p < kp_.count(); ++p) ++below_start_[kp_.upper[p] + 1];
    for (std::size_t x = 0; x < n; ++x) {
        region_first_[x + 1] += region_first_[x];
        below_start_[x + 1] += below_start_[x];
    }
    region_member_.resize(static_cast<std::size_t>(region_first_[n]));
    below_.resize(static_cast<std::size_t>(below_start_[n]));
    std::vector<int> fill(region_first_.begin(), region_first_.end() - 1);
    for (int x = 0; x < g.n; ++x)
        if (vor_.base[x] >= 0) region_member_[fill[vor_.base[x]]++] = x;
    fill.assign(below_start_.begin(), below_start_.end() - 1);
    for (int p = 0; p < kp_.count(); ++p) below_[fill[kp_.upper[p]]++] = p;
    blocked_.assign(n, 0);
    dirty_base_.assign(n, 0);
    dirty_path_.assign(static_cast<std::size_t>(kp_.count()), 0);
    freed_.assign(n, 0);
    dist_.assign(n, kUnreached);
    part_.assign(n, -1);
    via_.assign(n, -1);
    settled_.assign(n, 0);
}

int KeyPass::part_of(int base) const {
    for (std::size_t i = 0; i < roots_->size(); ++i)
        if (rt_.is_ancestor((*roots_)[i], base)) return static_cast<int>(i);
    return static_cast<int>(roots_->size());
}

bool KeyPass::try_move(const std::vector<int>& drop, int freed_key, const std::vector<int>& roots, int outside) {
    for (int p : drop)
        if (dirty_path_[p]) return false;
    ++stamp_;
    roots_ = &roots;
    std::vector<int>& freed = freed_list_;
    freed.clear();
    double dropped = 0;
    for (int p : drop) {
        dropped += kp_.cost[p];
        for (int i = kp_.start[p]; i < kp_.start[p + 1]; ++i) freed.push_back(kp_.inner[i]);
    }
    if (freed_key >= 0) freed.push_back(freed_key);
    if (freed.empty() && outside < 0) return false;
    for (int b : freed) {
        freed_[b] = stamp_;
        for (int j = region_first_[b]; j < region_first_[b + 1]; ++j)
            if (blocked_[region_member_[j]]) return false;
    }
    // The part a vertex outside the freed regions may connect to, -1 when it may not be used.
    auto outside_part = [&](int y) { return usable(y) ? part_of(vor_.base[y]) : -1; };
    std::vector<std::pair<double, int>>& heap = heap_;  // (distance, vertex), a binary min-heap
    heap.clear();
    auto push = [&](double d, int x) {
        heap.push_back({d, x});
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
    };
    std::vector<int>& touched = touched_;
    touched.clear();
    for (int b : freed)
        for (int j = region_first_[b]; j < region_first_[b + 1]; ++j) {
            const int x = region_member_[j];
            touched.push_back(x);
            for (int a = adj_.start[x]; a < adj_.start[x + 1]; ++a) {
                const int e = adj_.edge[a], y = adj_.to[a];
                if (in_freed(y)) continue;
                const int part = outside_part(y);
                const double d = vor_.dist[y] + adj_.cost[a];
                if (part < 0 || d >= dist_[x]) continue;
                dist_[x] = d, part_[x] = part, via_[x] = e;
                push(d, x);
            }
        }
    // Connections: (cost, edge, part, part of the other end, the end x in the freed regions or
    // on the first part's side).
    std::vector<Link>& links = links_;
    links.clear();
    if (outside >= 0) {
        const Edge& ed = g_.edges[outside];
        const int a = outside_part(ed.u), b = outside_part(ed.v);
        if (a >= 0 && b >= 0 && a != b && !in_freed(ed.u) && !in_freed(ed.v))
            links.emplace_back(vor_.dist[ed.u] + ed.cost + vor_.dist[ed.v], outside, a, b, ed.u);
    }
    while (!heap.empty()) {
        const auto [d, x] = heap.front();
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        heap.pop_back();
        if (settled_[x]) continue;
        if (d >= dropped) break;
        settled_[x] = 1;
        for (int a = adj_.start[x]; a < adj_.start[x + 1]; ++a) {
            const int e = adj_.edge[a], y = adj_.to[a];
            const double c = adj_.cost[a];
            if (in_freed(y)) {
                if (settled_[y]) {
                    if (part_[y] != part_[x]) links.emplace_back(d + c + dist_[y], e, part_[x], part_[y], x);
                } else if (d + c < dist_[y]) {
                    dist_[y] = d + c, part_[y] = part_[x], via_[y] = e;
                    push(d + c, y);
                }
            } else if (const int part = outside_part(y); part >= 0 && part != part_[x]) {
                links.emplace_back(d + c + vor_.dist[y], e, part_[x], part, x);
            }
        }
    }
    // Kruskal over the parts.
    std::sort(links.begin(), links.end());
    const int parts = static_cast<int>(roots.size()) + 1;
    std::vector<int>& up = up_;
    up.resize(static_cast<std::size_t>(parts));
    for (int i = 0; i < parts; ++i) up[i] = i;
    auto find = [&](int i) {
        while (up[i] != i) i = up[i] = up[up[i]];
        return i;
    };
    double added = 0;
    int joined = 1;
    std::vector<Link>& chosen = chosen_;
    chosen.clear();
    for (const auto& l : links) {
        const auto [c, e, pa, pb, x] = l;
        const int a = find(pa), b = find(pb);
        if (a == b) continue;
        up[a] = b;
        added += c;
        chosen.push_back(l);
        if (++joined == parts) break;
    }
    const bool better = joined == parts && added < dropped - 1e-9 * (1 + dropped);
    if (better) {
        for (int p : drop)
            for (int x = kp_.lower[p]; x != kp_.upper[p]; x = rt_.parent[x]) in_edge_[rt_.parent_edge[x]] = 0;
        for (const auto& [c, e, pa, pb, x0] : chosen) {
            in_edge_[e] = 1;
            int ends[2] = {-1, -1};
            int k = 0;
            for (int x : {x0, adj_.other(g_, e, x0)}) {
                while (in_freed(x)) {  // back through the freed regions, then along the Voronoi tree
                    blocked_[x] = 1;
                    in_edge_[via_[x]] = 1;
                    x = adj_.other(g_, via_[x], x);
                }
                while (vor_.pred[x] >= 0) {
                    blocked_[x] = 1;
                    in_edge_[vor_.pred[x]] = 1;
                    x = adj_.other(g_, vor_.pred[x], x);
                }
                ends[k++] = x;
            }
            dirty_base_[ends[0]] = dirty_base_[ends[1]] = 1;
            // Key paths on the tree path between the two ends may now have other parts.
            for (int a = 0; a < 2; ++a)
                for (int x = ends[a]; !rt_.is_ancestor(x, ends[1 - a]);) {
                    const int q = kp_.path_of[x];
                    dirty_path_[q] = 1;
                    x = kp_.upper[q];
                }
        }
        for (int x : touched) blocked_[x] = 1;
        for (int p : drop) dirty_path_[p] = 1;
        ++moves_;
    }
    for (int x : touched) {
        dist_[x] = kUnreached;
        part_[x] = via_[x] = -1;
        settled_[x] = 0;
    }
    touched.clear();
    return better;
}

std::vector<int> KeyPass::result() const {
    if (moves_ == 0) return tree_;
    std::vector<int> out;
    for (int e = 0; e < static_cast<int>(in_edge_.size()); ++e)
        if (in_edge_[e]) out.push_back(e);
    return prune_leaves(g_, adj_, out);
}

}  // namespace netplan::steiner
