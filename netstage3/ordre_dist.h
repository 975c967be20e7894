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

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "sommet.h"

namespace netstage3 {

// A stack of vertex positions whose room is set once, for lists that never hold a vertex twice:
// pushing is a store, with no test for room.
class Pile {
public:
    void reserve(std::size_t n) { v_.resize(n + 1); }  // one spare slot for push_si
    void push(int x) { v_[n_++] = x; }
    // Pushes x when c holds, without a branch.
    void push_si(int x, bool c) {
        v_[n_] = x;
        n_ += c;
    }
    void clear() { n_ = 0; }
    bool empty() const { return n_ == 0; }
    std::size_t size() const { return n_; }
    const int* begin() const { return v_.data(); }
    const int* end() const { return v_.data() + n_; }

private:
    std::vector<int> v_;
    std::size_t n_ = 0;
};

// The sorts of one search as a search on another thread made them: at each sort the vertices whose
// value changed (with their new values' keys), the vertex the sort returned and, when other
// unsettled vertices held its value, those too: the order decided between them, and the thread's
// order is not the true one. Replayed on the true order (Ordre_dist::rejoue), it relabels the
// vertices as the search would have, without searching, as long as the true order makes the same
// choices.
struct Journal {
    struct Change {
        int v;
        std::uint64_t nouveau;
    };
    struct Tri {
        std::uint32_t fin;        // this sort's changes end at changes[fin], the previous one's at its own
        std::uint32_t fin_egaux;  // its tied vertices likewise in egaux (none: no tie)
        int choisi;               // -1: none
    };
    std::vector<Change> changes;
    std::vector<int> egaux;
    std::vector<Tri> tris;
    bool inutilisable = false;  // the search could not be journalled whole
    // Set by Ordre_dist::clos: no choice was a tie and the vertices the search reached ended on
    // values all different, none below -1.0. The order that such a search leaves depends on no
    // order before it: the vertices it reached go after every other, by their last values; they
    // are `suite`, in that order.
    bool libre = false;
    std::vector<int> suite;
    void clear() {
        changes.clear();
        egaux.clear();
        tris.clear();
        inutilisable = false;
        libre = false;
        suite.clear();
    }
};

class Ordre_dist {
public:
    // n vertices in the host's order, which is the order before the first sort.
    explicit Ordre_dist(int n);

    // The order before the first sort: vertex v comes at place rang[v] (a permutation of 0 .. n-1).
    // Before the first search only.
    void rangs(const std::vector<int>& rang) {
        for (std::size_t v = 0; v < etat_.size(); ++v)
            etat_[v].cpt = kZero + static_cast<std::uint64_t>(rang[v]);
    }

    // Ends the current search: from now on the vertex order is the order at its last sort (which
    // is the order the last search left when it made no sort).
    void nouvelle_recherche();

    // Vertex v's distance has changed; the new value is read at the next sort.
    void change(int v) {
        Etat& e = etat_[static_cast<std::size_t>(v)];
        const unsigned char f = e.drapeaux;
        sales_.push_si(v, !(f & kSale));
        touches_.push_si(v, !(f & kTouche));
        e.drapeaux = static_cast<unsigned char>(f | kSale | kTouche);
    }

    // A sort by distance: the pending changes take effect, and the result is the first vertex in
    // the new order that is not settled and whose `dist` is 0.0 or more, or -1 when there is none.
    // `s` holds the labels of the n vertices.
    int tri(const Sommet* s);

    // The vertices changed in the current search (their labels need resetting).
    const Pile& touches() const { return touches_; }

    // From now on every sort is written to j (null: none), with the vertices tied at its choice.
    void journalise(Journal* j) { journal_ = j; }
    // The sorts of a search that started with nouvelle_recherche(), from its journal: the labels,
    // the vertices touched and chosen become those the search would have left, as if it ran here,
    // and true is returned. When at a tie this order would have chosen another vertex, everything
    // is put back as it was before the call and false is returned. The heap is left empty (no
    // choice is made); the next search starts with nouvelle_recherche().
    bool rejoue(const Journal& j);
    // Ends the journal of the search just made: sets its `libre` and, when it is, its `suite`.
    void clos();
    // What a search whose journal is libre leaves, without its sorts: the vertices of its suite
    // take counters after every one in use, in that order. Right after nouvelle_recherche().
    void pose(const Journal& j) {
        for (const int v : j.suite) etat_[static_cast<std::size_t>(v)].cpt = ++haut_;
    }

    // Room a copy takes per vertex, in bytes (its label, stacks and, for a journalled search, the
    // heap slots of kTasJournal).
    static constexpr std::size_t octets_par_sommet() {
        return sizeof(Etat) + 3 * sizeof(int) + 4 * sizeof(Entree) / kTasJournal;
    }

    // The current order of the vertex list, as vertex positions from first to last. O(n log n);
    // for inspection only.
    std::vector<int> ordre() const;

private:
    static constexpr unsigned char kSale = 1, kTouche = 2, kChoisi = 4;
    // A journalled search whose heap would hold more than one vertex in kTasJournal (and 64) ends,
    // unused: the search is made again where its room is the host's.
    static constexpr std::size_t kTasJournal = 16;
    // Labels are kept as unsigned keys in the order of what they stand for, so that the heap
    // compares two labels as one 128-bit number. A counter c is kept as kZero + c.
    static constexpr std::uint64_t kZero = std::uint64_t{1} << 63;
    // The key of a distance: unsigned order is IEEE order, and -0.0 has the key of 0.0. NaN never
    // occurs (costs are finite, so no sum is inf - inf).
    static constexpr std::uint64_t cle(double x) {
        const std::uint64_t b = std::bit_cast<std::uint64_t>(x + 0.0);  // -0.0 + 0.0 is 0.0
        return b ^ (static_cast<std::uint64_t>(static_cast<std::int64_t>(b) >> 63) | kZero);
    }
    static constexpr std::uint64_t kMoinsUn = 0x400FFFFFFFFFFFFFull;  // cle(-1.0)
    static constexpr std::uint64_t kZeroDist = kZero;                  // cle(0.0)
    struct Etat {  // a vertex's label and its bookkeeping in the current search
        std::uint64_t val;  // cle(value)
        std::uint64_t cpt;  // kZero + counter
        int tas;  // its entry's place in the heap, -1 for none
        unsigned char drapeaux;
    };
    struct Entree {  // a heap entry: the label a vertex had when it was pushed
        std::uint64_t val;
        std::uint64_t cpt;
        int v;
    };
    // Without branches: the heap's choice between children is hard to predict.
    static bool avant(const Entree& a, const Entree& b) {
#if defined(__SIZEOF_INT128__)
        using U = unsigned __int128;
        return ((U{a.val} << 64) | a.cpt) < ((U{b.val} << 64) | b.cpt);
#else
        return (a.val < b.val) | ((a.val == b.val) & (a.cpt < b.cpt));
#endif
    }
    Entree entree(int v) const {
        const Etat& e = etat_[static_cast<std::size_t>(v)];
        return Entree{e.val, e.cpt, v};
    }
    // The heap: a 4-ary min-heap of the entries tas_[0 .. taille_) under avant; etat_[v].tas is the
    // place of v's entry. Every slot from taille_ to the end of tas_ holds kSentinelle, which no
    // entry follows, and tas_ always has the four child slots of each entry: a step down reads
    // four children without testing how many there are.
    static constexpr Entree kSentinelle{~std::uint64_t{0}, ~std::uint64_t{0}, -1};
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
    std::uint64_t bas_ = kZero, haut_ = kZero - 1;
    Pile touches_, sales_;  // each vertex at most once (kTouche, kSale)
    Pile choisis_;          // vertices returned by tri, in the order returned (kChoisi)
    std::vector<Entree> tas_;
    std::size_t taille_ = 0;
    using Change = Journal::Change;  // a vertex relabelled at a sort and its new value's key
    std::vector<Change> changes_;  // scratch of tri and rejoue, room for the changes of one sort
    Journal* journal_ = nullptr;
    // Puts (v, d) into changes_[0 .. n) in the order of the old labels; n grows by one.
    void insere_change(std::size_t& n, int v, std::uint64_t d) {
        const Entree ex = entree(v);
        std::size_t j = n++;
        for (; j > 0 && avant(ex, entree(changes_[j - 1].v)); --j) changes_[j] = changes_[j - 1];
        changes_[j] = Change{v, d};
    }
    // The labels of changes_[0 .. n) (in old-label order, `montent` of them arriving from below)
    // under their new values; pose(v) follows each.
    template <class Pose>
    void reclasse(std::size_t n, std::uint64_t montent, Pose&& pose);
    // The other unsettled vertices holding the value of the root's (which is unsettled), into
    // journal_->egaux, and true; false when they are more than kEgauxMax. Every entry is at or
    // after its parent: they are found below entries of that value only.
    static constexpr std::size_t kEgauxMax = 16;
    bool note_egaux(const Sommet* s) {
        const std::uint64_t val = tas_[0].val;
        const std::size_t debut = journal_->egaux.size();
        pile_egaux_.clear();
        for (std::size_t i = 1; i <= 4; ++i) pile_egaux_.push_back(i);
        while (!pile_egaux_.empty()) {
            const std::size_t i = pile_egaux_.back();
            pile_egaux_.pop_back();
            if (i >= taille_ || tas_[i].val != val) continue;
            if (!s[tas_[i].v].fait) {
                if (journal_->egaux.size() - debut >= kEgauxMax) return false;
                journal_->egaux.push_back(tas_[i].v);
            }
            for (std::size_t c = 4 * i + 1; c <= 4 * i + 4; ++c) pile_egaux_.push_back(c);
        }
        if (journal_->egaux.size() > debut) journal_->egaux.push_back(tas_[0].v);
        return true;
    }
    std::vector<std::size_t> pile_egaux_;  // scratch of note_egaux
    std::vector<std::pair<int, std::uint64_t>> avant_rejeu_;  // rejoue: first counters of the touched
    // Marks v as returned by a sort.
    void marque_choisi(int v) {
        Etat& e = etat_[static_cast<std::size_t>(v)];
        if (!(e.drapeaux & kChoisi)) {
            e.drapeaux |= kChoisi;
            choisis_.push(v);
        }
    }
    std::vector<Entree> dessous_, dessus_, choisis_e_;  // scratch of nouvelle_recherche and clos
    bool trie_ = false;            // a sort happened in the current search
};

// In the header, so that the search loop does without a call per settled vertex.
inline void Ordre_dist::monte(std::size_t i, const Entree& e) {
    while (i > 0) {
        const std::size_t parent = (i - 1) / 4;
        if (!avant(e, tas_[parent])) break;
        place(i, tas_[parent]);
        i = parent;
    }
    place(i, e);
}

inline void Ordre_dist::descend(std::size_t i, const Entree& e) {
    for (;;) {
        // The four children (sentinels past the end): the smaller of each pair, then of the two;
        // indices computed, not chosen by branches.
        const std::size_t premier = 4 * i + 1;
        const std::size_t a = premier + avant(tas_[premier + 1], tas_[premier]);
        const std::size_t b = premier + 2 + avant(tas_[premier + 3], tas_[premier + 2]);
        const std::size_t min = a ^ ((a ^ b) & (std::size_t{0} - avant(tas_[b], tas_[a])));
        if (!avant(tas_[min], e)) break;
        place(i, tas_[min]);
        i = min;
    }
    place(i, e);
}

inline void Ordre_dist::met(const Entree& e) {
    const int t = etat_[static_cast<std::size_t>(e.v)].tas;
    if (t < 0) {
        const std::size_t i = taille_++;
        if (tas_.size() < 4 * taille_ + 1) tas_.resize(4 * taille_ + 1, kSentinelle);
        monte(i, e);
        return;
    }
    const std::size_t i = static_cast<std::size_t>(t);
    // A smaller label can only move up (a relaxation only ever lowers one), a larger one down.
    if (avant(e, tas_[i])) monte(i, e);
    else descend(i, e);
}

inline void Ordre_dist::enleve(int v) {
    Etat& ev = etat_[static_cast<std::size_t>(v)];
    const std::size_t i = static_cast<std::size_t>(ev.tas);
    ev.tas = -1;
    const Entree dernier = tas_[--taille_];
    tas_[taille_] = kSentinelle;
    if (i == taille_) return;
    if (i > 0 && avant(dernier, tas_[(i - 1) / 4])) monte(i, dernier);
    else descend(i, dernier);
}

template <class Pose>
inline void Ordre_dist::reclasse(std::size_t n, std::uint64_t montent, Pose&& pose) {
    // Arriving from below: before every vertex of the new value; from above: after every one. In
    // both groups the first in old order stays first.
    std::uint64_t dessous = bas_ - montent;
    bas_ = dessous;
    for (std::size_t i = 0; i < n; ++i) {
        const int v = changes_[i].v;
        const std::uint64_t d = changes_[i].nouveau;
        Etat& e = etat_[static_cast<std::size_t>(v)];
        const bool de_dessous = d > e.val;  // selected, not branched on
        e.cpt = de_dessous ? dessous : haut_ + 1;
        dessous += de_dessous;
        haut_ += !de_dessous;
        e.val = d;
        pose(v, e);
    }
}

inline int Ordre_dist::tri(const Sommet* s) {
    trie_ = true;
    // The vertices whose value differs from their value at the previous sort, with their new
    // values; how many of them arrive from below.
    std::uint64_t montent = 0;
    std::size_t n = 0;
    for (const int v : sales_) {
        Etat& e = etat_[static_cast<std::size_t>(v)];
        e.drapeaux &= static_cast<unsigned char>(~kSale);
        const std::uint64_t d = cle(s[v].dist);
        if (d == e.val) continue;
        montent += d > e.val;
        if (n == changes_.size()) changes_.resize(n + 1 + n / 2);
        // Few at a time (the links of the vertex settled last): each is inserted into old order.
        insere_change(n, v, d);
    }
    sales_.clear();
    if (journal_) {
        if (taille_ + n > etat_.size() / kTasJournal + 64) {
            journal_->inutilisable = true;
            return -1;
        }
        journal_->changes.insert(journal_->changes.end(), changes_.begin(), changes_.begin() + n);
    }
    reclasse(n, montent, [&](int v, const Etat& e) {
        if (e.val >= kZeroDist && !s[v].fait) met(Entree{e.val, e.cpt, v});
        else if (e.tas >= 0) enleve(v);
    });
    // The heap holds every unsettled vertex at 0.0 or more, and the vertices settled since.
    int choisi = -1;
    while (taille_ > 0) {
        const int v = tas_[0].v;
        if (s[v].fait) {
            enleve(v);
            continue;
        }
        marque_choisi(v);
        choisi = v;
        break;
    }
    if (journal_) {
        if (choisi >= 0 && !note_egaux(s)) {
            // Ties of many vertices: the true order is unlikely to decide them all alike, and
            // checking them would cost more than the search. The search ends here, unused.
            journal_->inutilisable = true;
            return -1;
        }
        journal_->tris.push_back(Journal::Tri{static_cast<std::uint32_t>(journal_->changes.size()),
                                              static_cast<std::uint32_t>(journal_->egaux.size()), choisi});
    }
    return choisi;
}

}  // namespace netstage3

#endif  // NETSTAGE3_ORDRE_DIST_H
