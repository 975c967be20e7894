// key_pass.h -- one pass of key moves over a pruned Steiner tree: a move drops some key paths
// (and the key vertex between them), which leaves the tree in parts, and joins the parts again
// by the cheapest connections found through the Voronoi regions of the freed vertices, when those
// cost less than what was dropped. The regions are those of all tree vertices, computed once a
// pass; each move searches only its own freed regions, so a pass costs about one Dijkstra.
// Several moves are made in a pass when their regions are disjoint and none lies on the tree path
// that another one joined again; the rest wait for the next pass.
#pragma once

#include "steiner/graph.h"
#include "steiner/key_paths.h"
#include "steiner/rooted_tree.h"
#include "steiner/voronoi.h"

#include <tuple>
#include <utility>
#include <vector>

namespace netplan::steiner {

class KeyPass {
public:
    // tree: one tree holding every terminal, with no non-terminal leaf, and two terminals or more.
    KeyPass(const Graph& g, const Adjacency& adj, const std::vector<int>& tree);

    const RootedTree& tree() const { return rt_; }
    const KeyPaths& paths() const { return kp_; }
    const std::vector<int>& degree() const { return degree_; }
    const std::vector<char>& terminal() const { return terminal_; }
    // Key paths ending at each key vertex from below: below[below_start[v]] .. below[below_start[v + 1] - 1].
    const std::vector<int>& below_start() const { return below_start_; }
    const std::vector<int>& below() const { return below_; }

    // Drops key paths `drop` (with their inner vertices, and `freed_key` when it is not -1) and
    // joins the parts again when that is cheaper. The parts are the subtrees of `roots` and the
    // rest of the tree. `outside`, when not -1, is a boundary edge between the regions of two
    // parts that may join them too. Returns whether the move was made.
    bool try_move(const std::vector<int>& drop, int freed_key, const std::vector<int>& roots, int outside = -1);

    // Whether the Voronoi regions of x and y may still end a connection in this pass.
    bool usable(int x) const { return vor_.base[x] >= 0 && !blocked_[x] && !dirty_base_[vor_.base[x]]; }
    const Voronoi& regions() const { return vor_; }

    int moves() const { return moves_; }
    // The tree after the moves, its non-terminal leaves pruned, ids ascending.
    std::vector<int> result() const;

private:
    int part_of(int base) const;
    bool in_freed(int x) const { return vor_.base[x] >= 0 && freed_[vor_.base[x]] == stamp_; }

    const Graph& g_;
    const Adjacency& adj_;
    std::vector<int> tree_;
    std::vector<char> in_edge_, terminal_;
    std::vector<int> degree_;
    RootedTree rt_;
    KeyPaths kp_;
    Voronoi vor_;
    std::vector<int> region_first_, region_member_;  // members of each base's region
    std::vector<int> below_start_, below_;
    std::vector<char> blocked_, dirty_base_, dirty_path_;
    std::vector<int> freed_;  // == stamp_ at the freed tree vertices of the move being tried
    int stamp_ = 0;
    std::vector<double> dist_;
    std::vector<int> part_, via_;
    std::vector<char> settled_;
    const std::vector<int>* roots_ = nullptr;
    // Scratch of try_move, kept between calls. A link: (cost, edge, part, part of the other end,
    // the end in the freed regions or on the first part's side).
    using Link = std::tuple<double, int, int, int, int>;
    std::vector<int> freed_list_, touched_, up_;
    std::vector<std::pair<double, int>> heap_;
    std::vector<Link> links_, chosen_;
    int moves_ = 0;
};

}  // namespace netplan::steiner
