// annexe.h -- vertex and link lists of the shortest-path library, and the labelling of a search.
//
// The lists answer the questions of plain linked lists walked from the head, in less time:
// - a lookup by identifier returns the first vertex with that identifier in the host's order;
// - the vertex list is never sorted: its order (which breaks ties between equal distances and
//   carries over from one search to the next) is kept by Ordre_dist;
// - the working link list of the searches is built once and indexed by vertex; each search starts
//   from the full list again, and a search takes out one link per settled vertex;
// - trier_id is a stable sort followed by the merge of equal pairs.
//
// Vertices and links are referred to by position: a vertex by its number in the vertex list (its
// index in the host's array until List_aretes::renumerote numbers the vertices in breadth-first
// order, for locality), a link by its index among the links that were kept. Renumbering changes
// no result: lookups still find the first vertex in the host's order, and the order of the list
// starts from the host's order.
#ifndef NETSTAGE3_ANNEXE_H
#define NETSTAGE3_ANNEXE_H

#include <cstddef>
#include <limits>
#include <vector>

#include "id_index.h"
#include "ordre_dist.h"
#include "sommet.h"

namespace netstage3 {

// The vertices in the host's order, duplicates included.
class List_sommets {
public:
    // Vertex i has identifier lis_som[i]; nb_som <= 0 gives an empty list.
    List_sommets(const int* lis_som, int nb_som);
    // A list for searches on another thread: the same vertices, all unreached, and an order of
    // its own (any order: those searches count only where no tie was decided by it). Lookups by
    // identifier and ordre() are not available on it.
    struct Pour_recherche {};
    List_sommets(const List_sommets& modele, Pour_recherche);
    List_sommets(const List_sommets&) = delete;
    List_sommets& operator=(const List_sommets&) = delete;

    int donne_nb_sommets() const { return static_cast<int>(sommets_.size()); }
    // Position of the first vertex, in the host's order, whose identifier is id_c; -1 for none.
    int cherche_sommet(int id_c) const {
        const int h = index_.find(id_c);
        return h < 0 || par_hote_.empty() ? h : par_hote_[static_cast<std::size_t>(h)];
    }
    bool appartient(int id_c) const { return index_.find(id_c) >= 0; }

    Sommet& operator[](int v) { return sommets_[static_cast<std::size_t>(v)]; }
    const Sommet& operator[](int v) const { return sommets_[static_cast<std::size_t>(v)]; }

    // Starts a search from dep: every vertex unreached, unsettled, with predecessor dep; dep
    // settled at 0.0. The order of the list is not touched.
    void init_dijkstra(int dep);
    // The relaxation step: when v is not settled and its dist is negative or strictly greater
    // than d, v gets dist d and predecessor pred, joined by link `arete` of cost `cout`.
    void relache(int v, double d, int pred, int arete, double cout) {
        Sommet& s = sommets_[static_cast<std::size_t>(v)];
        // One branch, not three: each of the three tests alone is hard to predict.
        const bool ameliore = (!s.fait) & ((s.dist < 0.0) | (s.dist > d));
        if (ameliore) {
            s.dist = d;
            s.predec = pred;
            s.arete = arete;
            s.arete_de = pred;
            s.cout_arete = cout;
            ordre_.change(v);
        }
    }
    // Sorts the list by distance (stable) and returns the first unsettled vertex whose dist is
    // 0.0 or more, the nearest one; -1 for none. The order stays for the next sort and search.
    int cherche_min_dist() { return ordre_.tri(sommets_.data()); }
    // Every sort from now on is written to j (null: none); see Ordre_dist::journalise.
    void journalise(Journal* j) { ordre_.journalise(j); }
    // What the search from dep that journal j recorded leaves in the order, without searching:
    // the search starts (the previous one's labels are reset) and its sorts are replayed; true.
    // The vertex labels stay those of an unreached vertex; the next search starts as after any
    // other. False when this order decides a tie otherwise: the order is then as if the search had
    // started and made no sort, ready for the search to be made here.
    bool rejoue(const Journal& j, int dep);
    // Ends the journal of the search just made (Ordre_dist::clos).
    void clos_journal() { ordre_.clos(); }
    // What the search from dep whose journal j is libre leaves in the order, without its sorts:
    // the search starts (the previous one's labels are reset) and its reached vertices go after
    // every other, as rejoue would leave them.
    void pose(const Journal& j, int dep) {
        remet(dep);
        ordre_.nouvelle_recherche();
        ordre_.pose(j);
    }
    // Room one search on this list takes beyond the host's arrays, in bytes (for a thread's copy).
    std::size_t octets_par_copie() const;
    // The list order, first to last, as positions in the host's array (for inspection).
    std::vector<int> ordre() const;
    // Gives vertex v the number nouveau[v] (a permutation); before the first search only.
    void renumerote(const std::vector<int>& nouveau);

private:
    // The labels the previous search changed back to those of an unreached vertex.
    void remet(int dep);

    std::vector<Sommet> sommets_;
    netstage::IdIndex index_;
    Ordre_dist ordre_;
    std::vector<int> hote_;  // per vertex number, its index in the host's array; empty: the same
    std::vector<int> par_hote_;  // the inverse of hote_ (index_ holds indices in the host's array)
};

// A link between two vertices (positions in a List_sommets) and its cost; or a demand pair (origin
// som1, destination som2, cost 0.0).
struct Arete {
    int som1;
    int som2;
    double poids;
};

// What one search takes out of the working list: one link per settled vertex. The working list
// holds one for its own searches; a search on another thread has its own (List_aretes::retraits),
// the links and their adjacency being shared and never written once the searches start.
struct Retraits {
    std::vector<char> etat;  // per link: kParallele (as the list has it), kSortie: taken out
    Pile sorties;            // the links taken out, each at most once (kSortie)
    int nb = 0;              // links in the list: for the working list, those not taken out
    int tete = 0, queue = -1;  // first and last link still in the list (meaningful while nb > 0)
};

// A link list. Built from arrays it is the working list of the searches (with costs) or the demand
// list (without); built empty it collects output rows.
class List_aretes {
public:
    List_aretes() = default;
    // The working list: keeps link i (0 <= i < nb_ar, in index order) when lis_s1[i] and
    // lis_s2[i] are identifiers of `list` and lis_poi[i] is finite (a NaN cost cannot be ranked,
    // an infinite one cannot be used). Each end is the first vertex with that identifier.
    // Self-links and parallel links are kept.
    List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                const List_sommets& list);
    // The demand list: keeps pair i when both ends are identifiers of `list`, cost 0.0.
    List_aretes(const int* lis_s1, const int* lis_s2, int nb_ar, const List_sommets& list);

    // The links in the list: for the working list, those not taken out by the current search.
    int donne_nb_aretes() const { return r_.nb; }
    int donne_nb_aretes(const Retraits& r) const { return r.nb; }
    // Link k of the list as built or appended (taking a link out does not renumber the others).
    const Arete& arete(int k) const { return aretes_[static_cast<std::size_t>(k)]; }
    std::size_t taille() const { return aretes_.size(); }
    void ajout_arete(const Arete& a) {
        aretes_.push_back(a);
        ++r_.nb;
    }

    // Working list: numbers the vertices of `list` in breadth-first order over these links (each
    // connected part from its first vertex in the current numbering, parts in that order), so
    // that a search reads nearby memory; the links follow. Before the first search only.
    void renumerote(List_sommets& list);
    // Working list: puts back the links the previous search took out, so that the list holds
    // every kept link again, in the host's order.
    void restaure() { restaure(r_); }
    void restaure(Retraits& r) const;
    // Working list: a fresh state for searches of their own (every link in the list).
    Retraits retraits() const;
    // Working list: a link of negative cost (a search may then meet unreached vertices below 0.0).
    bool couts_negatifs() const { return couts_negatifs_; }
    // The state of the list's own searches.
    Retraits& propres() { return r_; }
    // Working list: starts a search from dep (List_sommets::init_dijkstra), then the first
    // distances: each link from dep relaxes its other end with its cost, in list order.
    void init_dijkstra(int dep, List_sommets& list_s) const;
    // Working list: takes out the link between som and its predecessor pred that is cheapest (of
    // equally cheap ones, the first in the order head, tail, then the others from the second on)
    // and sets som's poids to its cost. The link now goes from pred to som. Returns its index, or
    // -1 (list unchanged) when no link in the list joins som and pred. The link is recorded as
    // som's arete.
    int donne_arete(int som, List_sommets& list_s) { return donne_arete(som, list_s, r_); }
    int donne_arete(int som, List_sommets& list_s, Retraits& r) const {
        if (r.nb <= 0 || debut_.empty()) return -1;
        // Most vertices have one link to their predecessor: the one that gave them their distance.
        // That link (arete is then 0 or more: no other link joins the two) is still in the list:
        // it could only have been taken out for one of its ends, and the predecessor was settled
        // through a link to a vertex settled before it.
        const Sommet& s = list_s[som];
        const int k = s.arete;
        if (k >= 0 && s.arete_de == s.predec) return prend(k, s.cout_arete, som, list_s, r);
        return cherche_arete(som, list_s, r);
    }
    // Working list: relaxes, in list order, the links between the settled vertex som and another
    // vertex: the other end is offered som's dist plus the link's cost.
    void update(int som, List_sommets& list_s) const;
    // Working list: a number in [0, 2 * taille()) that names link k taken from som to its other
    // end.
    std::size_t sens(int k, int som) const {
        return 2 * static_cast<std::size_t>(k) + (aretes_[static_cast<std::size_t>(k)].som1 == som ? 0 : 1);
    }

    // Sorts by (som1 identifier, som2 identifier) ascending, stable, then merges equal pairs: of
    // equal links the one appended first remains, with its own cost.
    void trier_id(const List_sommets& list);

private:
    struct Voisin {  // an entry of a vertex's adjacency: the other end, the link, its cost
        int som;
        int arete;  // kMarqueParallele set when another link joins the same two vertices
        double poids;
    };
    static constexpr int kMarqueParallele = std::numeric_limits<int>::min();
    // Sets kMarqueParallele in the adjacency from the links' kParallele.
    void marque_paralleles();

    void construit_voisins(std::size_t n);
    // donne_arete where som may have several links to its predecessor: the search among them.
    int cherche_arete(int som, List_sommets& list_s, Retraits& r) const;
    // Takes link k of cost `cout` out of the list for som.
    static int prend(int k, double cout, int som, List_sommets& list_s, Retraits& r) {
        r.etat[static_cast<std::size_t>(k)] |= kSortie;
        r.sorties.push(k);
        --r.nb;
        if (r.nb > 0) {
            while (r.etat[static_cast<std::size_t>(r.tete)] & kSortie) ++r.tete;
            while (r.etat[static_cast<std::size_t>(r.queue)] & kSortie) --r.queue;
        }
        Sommet& pris = list_s[som];
        pris.poids = cout;
        pris.arete = k;
        pris.arete_de = -1;  // taken: a second call for som looks among the links left
        pris.cout_arete = cout;
        return k;
    }

    std::vector<Arete> aretes_;
    // Adjacency of the working list: the links of vertex v (self-links left out, which relax and
    // join nothing) are voisins_[debut_[v] .. debut_[v+1]), in list order.
    std::vector<std::size_t> debut_;
    std::vector<Voisin> voisins_;
    // Per link, kParallele: another link joins the same two vertices (only then does the choice
    // among the links between a vertex and its predecessor need a search); kSortie: taken out by
    // the current search.
    static constexpr char kParallele = 1, kSortie = 2;
    // The state of the list's own searches; r_.nb is the count of every list.
    Retraits r_;
    bool couts_negatifs_ = false;
};

// In the header, so that the search loop does without a call per settled vertex.
inline void List_aretes::update(int som, List_sommets& list_s) const {
    if (debut_.empty()) return;
    const std::size_t v = static_cast<std::size_t>(som);
    const double base = list_s[som].dist;
    // Relaxing writes vertex labels only, never the adjacency: its bounds are read once.
    const Voisin* const fin = voisins_.data() + debut_[v + 1];
    for (const Voisin* w = voisins_.data() + debut_[v]; w != fin; ++w)
        list_s.relache(w->som, base + w->poids, som, w->arete, w->poids);
}

}  // namespace netstage3

#endif  // NETSTAGE3_ANNEXE_H
