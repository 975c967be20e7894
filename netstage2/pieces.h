// pieces.h -- the two-edge-connected pieces of a growing graph, over a fixed rooted spanning tree.
//
// Every link of the graph that is not a tree link joins two points of one tree path; the pieces are
// what those paths join. Adding a link (a, b) contracts the tree path from a to b: the set whose
// topmost point is deeper merges with the set of that point's tree parent, until a and b are in one
// set. Each merge joins two sets for good, so all contractions together cost about the number of
// points (amortised, with path halving and union by size).
#ifndef NETSTAGE2_PIECES_H
#define NETSTAGE2_PIECES_H

#include <cstdint>
#include <vector>

#include "moteur.h"
#include "union_find.h"

namespace netstage2 {

class Pieces {
public:
    // Every point a piece of its own, not on the main loop, over the tree given by each point's
    // parent (the root its own) and depth.
    void reinitialise(const Moteur& m, std::vector<Rang> parent, std::vector<int> profondeur);

    Rang piece(Rang r) { return uf_.find(r); }
    // At a piece (its root): its points and their sup and taille sums.
    int nb(Rang p) const { return uf_.size_of_root(p); }
    std::int64_t sup(Rang p) const { return sup_[p]; }
    std::int64_t tailles(Rang p) const { return tailles_[p]; }
    bool principale(Rang p) const { return principale_[p] != 0; }
    void marque_principale(Rang p) { principale_[p] = 1; }
    // The next point of r's piece after r, -1 after the last (from the root: every member once).
    Rang suivant(Rang r) const { return suivant_[r]; }

    // Contracts the tree path from a to b. Appends to `nouveaux` every point of a piece not on the
    // main loop that is merged with one on it; returns whether the merged piece is on the main loop.
    bool contracte(Rang a, Rang b, std::vector<Rang>& nouveaux);

private:
    Rang fusionne(Rang x, Rang y, std::vector<Rang>& nouveaux);

    netstage::UnionFind uf_;
    std::vector<Rang> parent_;
    std::vector<int> profondeur_;
    // At a root: the topmost point, the last member of the member chain, the sums, the main flag.
    std::vector<Rang> haut_, dernier_;
    std::vector<std::int64_t> sup_, tailles_;
    std::vector<char> principale_;
    // The members of each piece, chained from the root: root, suivant_[root], ... up to -1.
    std::vector<Rang> suivant_;
};

}  // namespace netstage2

#endif  // NETSTAGE2_PIECES_H
