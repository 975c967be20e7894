// ordre_dist.h -- the order of the vertex list under repeated stable sorts by distance.
//
// A search chooses, at every step, the reached unsettled vertex that comes first in the vertex list
// after a stable sort by `dist`; the list keeps that order into the next search. Stable sorts
// compose: after the sorts 1..T of a search, the list is ordered by the tuple
// (d_T, d_T-1, ..., d_1, p), where d_t is a vertex's distance at sort t and p its position in the
// order the previous search left. Ordre_dist keeps that order without sorting:
//
// - per vertex, the changes of its distance in the current search as a backward-linked chain of
//   (sort index, value) records: a value recorded at sort t holds from t until the next record;
//   a vertex with no record holds -1.0 (unreached) throughout;
// - per vertex, a rank p from the previous searches (an integer; only its order matters);
// - a heap of (vertex, history) entries keyed by that comparison. Records are only ever
//   appended, so the key of an entry never moves; an entry is stale once its vertex has a newer
//   record or is settled, and stale entries are dropped when they reach the top.
//
// Comparing two vertices walks their chains backwards from the newest records: the first
// difference decides, the rank decides last. Equality is IEEE equality (-0.0 equals 0.0).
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

    // Ends the current search: from now on the vertex order is the order at its last sort (which
    // is the order the last search left when it made no sort). Every history is cleared.
    void nouvelle_recherche();

    // Vertex v's distance has changed; the new value is read at the next sort.
    void change(int v);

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
    struct Trace {  // "from sort t on, the distance is val"; prec is the previous record, -1 none
        double val;
        int t;
        int prec;
    };
    struct Entree {  // a vertex with the history it had when the entry was made
        double val;  // the value of record `rec` (or -1.0), kept here for the common first test
        int rec;     // newest record, -1 for "unreached throughout"
        int v;
    };

    // a comes before b in the vertex order. Most pairs differ in their newest value.
    bool avant(const Entree& a, const Entree& b) const {
        if (a.val < b.val) return true;
        if (b.val < a.val) return false;
        return avant_a_egalite(a, b);
    }
    bool avant_a_egalite(const Entree& a, const Entree& b) const;
    // The heap: a 4-ary min-heap of entries under avant (four 16-byte children share a cache line).
    void pousse(const Entree& e);
    void retire_sommet();
    Entree entree(int v) const;
    // Sign of the comparison of v's history with "unreached throughout": -1, 0 or 1.
    int contre_non_atteint(int v) const;

    std::vector<Trace> traces_;
    std::vector<int> tete_;                // newest record per vertex, -1 none
    std::vector<std::int64_t> rang_;       // order left by the previous searches
    std::int64_t bas_ = 0, haut_ = -1;     // every rank lies in [bas_, haut_]
    std::vector<char> touche_, sale_, choisi_;
    std::vector<int> touches_, sales_;
    std::vector<int> choisis_;             // vertices returned by tri, in the order returned
    std::vector<Entree> tas_;
    int nb_tris_ = 0;                      // sorts made in the current search
};

}  // namespace netstage3

#endif  // NETSTAGE3_ORDRE_DIST_H
