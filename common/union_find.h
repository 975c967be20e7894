// union_find.h -- disjoint sets over the positions 0 .. n-1, with union by size and path halving.
//
// Every library that merges sets of vertices (components, sub-networks, loops) uses this one
// forest. It carries no data of its own: a caller that keeps a value per set stores it at the root
// that unite() returns, after reading it at the two roots it joins.
#ifndef NETSTAGE_UNION_FIND_H
#define NETSTAGE_UNION_FIND_H

#include <utility>
#include <vector>

namespace netstage {

class UnionFind {
public:
    explicit UnionFind(int n = 0) { reset(n); }

    // n singletons 0 .. n-1 (none when n is 0 or less).
    void reset(int n) {
        const int m = n > 0 ? n : 0;
        parent_.resize(m);
        size_.assign(m, 1);
        for (int i = 0; i < m; ++i) parent_[i] = i;
    }

    int count() const { return static_cast<int>(parent_.size()); }

    // The root of x's set. Path halving: every other node on the way up skips its parent.
    int find(int x) {
        while (parent_[x] != x) {
            parent_[x] = parent_[parent_[x]];
            x = parent_[x];
        }
        return x;
    }

    bool same(int a, int b) { return find(a) == find(b); }

    // Joins two distinct roots and returns the root of the union: the root of the larger set, the
    // first one when both sets have the same size.
    int unite_roots(int ra, int rb) {
        if (size_[ra] < size_[rb]) std::swap(ra, rb);
        parent_[rb] = ra;
        size_[ra] += size_[rb];
        return ra;
    }

    // Joins the sets of a and b; returns the root of the union (the common root when they were
    // already one set).
    int unite(int a, int b) {
        const int ra = find(a), rb = find(b);
        return ra == rb ? ra : unite_roots(ra, rb);
    }

    // Members in the set of root r.
    int size_of_root(int r) const { return size_[r]; }

private:
    // Invariant: parent_[x] == x exactly at the roots; size_[r] counts the members of root r's set.
    std::vector<int> parent_;
    std::vector<int> size_;
};

}  // namespace netstage

#endif  // NETSTAGE_UNION_FIND_H
