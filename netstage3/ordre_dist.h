// ordre_dist.h -- the order of the vertex list under repeated stable sorts by distance.
//
// A search chooses, at every step, the reached unsettled vertex that comes first in the vertex list
// after a stable sort by `dist`; the list keeps that order into the next search. Ordre_dist keeps
// that order without sorting the list: every vertex carries a label (value, counter), where value
// is its `dist` at the last sort and counter a 64-bit integer, and the list order is the order of
// the labels, value first (IEEE order: -0.0 equals 0.0), then counter.
//
// - At a sort, only the vertices whose value changed since the previous sort are relabelled. A
//   stable sort keeps the previous order among equal values, and a vertex that arrives at value w
//   from a smaller value comes before every vertex that already had w, from a larger value after
//   them. So it takes a counter below every counter in use (arriving from below) or above every
//   one (from above); of several arriving at one sort, the one that came first keeps coming first.
// - The choice is the unsettled vertex of value 0.0 or more with the smallest label: an indexed
//   heap holds exactly one (value, counter, vertex) entry per such vertex, moved when its label
//   changes (a settled vertex leaves it at the next sort). A tie costs one integer comparison.
// - Between searches every vertex goes back to value -1.0 (unreached). The vertices the search did
//   not reach keep their counters; those that ended below -1.0 take counters below all of them,
//   those above take counters above, in label order. So the order carried into the next search is
//   the order at the last sort, and a search costs in proportion to what it touched.
#ifndef NETSTAGE3_ORDRE_DIST_H
#define NETSTAGE3_ORDRE_DIST_H

#include <cstdint>
#include <vector>

#include "sommet.h"

namespace netstage3 {

class Ordre_dist {
public:
    // n vertices in the host's order, which is the order before the first sort.
    explicit Ordre_dist(int n);

    // The order before the first sort: vertex v comes at place rang[v] (a permutation of 0 .. n-1).
    // Before the first search only.
    void rangs(const std::vector<int>& rang) {
        for (std::size_t v = 0; v < etat_.size(); ++v) etat_[v].cpt = rang[v];
    }

    // Ends the current search: from now on the vertex order is the order at its last sort (which
    // is the order the last search left when it made no sort).
    void nouvelle_recherche();

    // Vertex v's distance has changed; the new value is read at the next sort.
    void change(int v) {
        Etat& e = etat_[static_cast<std::size_t>(v)];
        if (!(e.drapeaux & kSale)) {
            e.drapeaux |= kSale;
            sales_.push_back(v);
        }
        if (!(e.drapeaux & kTouche)) {
            e.drapeaux |= kTouche;
            touches_.push_back(v);
        }
    }

    // A sort by distance: the pending changes take effect, and the result is the first vertex in
    // the new order that is not settled and whose `dist` is 0.0 or more, or -1 when there is none.
    // `s` holds the labels of the n vertices.
    int tri(const Sommet* s);

    // The vertices changed in the current search (their labels need resetting).
    const std::vector<int>& touches() const { return touches_; }

    // The current order of the vertex list, as vertex positions from first to last. O(n log n);
    // for inspection only.
    std::vector<int> ordre() const;

private:
    static constexpr unsigned char kSale = 1, kTouche = 2, kChoisi = 4;
    struct Etat {  // a vertex's label and its bookkeeping in the current search
        double val;
        std::int64_t cpt;
        int tas;  // its entry's place in the heap, -1 for none
        unsigned char drapeaux;
    };
    struct Entree {  // a heap entry: the label a vertex had when it was pushed
        double val;
        std::int64_t cpt;
        int v;
    };
    // Without branches: the heap's choice between children is hard to predict.
    static bool avant(const Entree& a, const Entree& b) {
        return (a.val < b.val) | ((a.val == b.val) & (a.cpt < b.cpt));
    }
    Entree entree(int v) const {
        const Etat& e = etat_[static_cast<std::size_t>(v)];
        return Entree{e.val, e.cpt, v};
    }
    // The heap: a 4-ary min-heap of entries under avant; etat_[v].tas is the place of v's entry.
    void place(std::size_t i, const Entree& e) {
        tas_[i] = e;
        etat_[static_cast<std::size_t>(e.v)].tas = static_cast<int>(i);
    }
    void monte(std::size_t i, const Entree& e);
    void descend(std::size_t i, const Entree& e);
    // Gives v's entry the label e (inserting it when v has none).
    void met(const Entree& e);
    void enleve(int v);

    std::vector<Etat> etat_;
    // Every counter in use lies in [bas_, haut_]; new counters are taken beyond either end.
    std::int64_t bas_ = 0, haut_ = -1;
    std::vector<int> touches_, sales_;
    std::vector<int> choisis_;  // vertices returned by tri, in the order returned
    std::vector<Entree> tas_;
    struct Change {  // a vertex relabelled at a sort: its old label and its new value
        Entree ancien;
        double nouveau;
    };
    std::vector<Change> changes_;  // scratch of tri
    std::vector<Entree> dessous_, dessus_, choisis_e_;  // scratch of nouvelle_recherche
    bool trie_ = false;            // a sort happened in the current search
};

}  // namespace netstage3

#endif  // NETSTAGE3_ORDRE_DIST_H
