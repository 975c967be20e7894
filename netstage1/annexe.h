// annexe.h -- vertex and link lists of the spanning-tree library.
//
// The lists keep the host's order and answer the same questions as plain linked lists walked from
// the head, in less time: an identifier lookup returns the first vertex with that identifier, the
// sort of links is stable, and components are merged without walking every vertex.
#ifndef NETSTAGE1_ANNEXE_H
#define NETSTAGE1_ANNEXE_H

#include <cstddef>
#include <vector>

#include "id_index.h"
#include "union_find.h"

namespace netstage1 {

// A vertex: the host's identifier and the component record it started in.
struct Sommet {
    int id;
    int comp;
};

// The vertices in the host's order, each carrying a component label (`pere`).
//
// Two vertices are in one component exactly when their labels are equal. Merging two components
// gives the merged one the larger of the two labels (signed comparison), so a component's label is
// always the largest initial label of its vertices. Vertices that start with equal labels start in
// one component.
class List_sommets {
public:
    // Vertex i has identifier lis_som[i] and label lis_per[i]. nb_som <= 0 gives an empty list.
    List_sommets(const int* lis_som, const int* lis_per, int nb_som);
    // Every vertex starts as its own component: its label is its identifier.
    List_sommets(const int* lis_som, int nb_som);

    int donne_nb_sommets() const { return static_cast<int>(sommets_.size()); }
    // Position of the first vertex whose identifier is id_c, or -1 when there is none.
    int cherche_sommet(int id_c) const { return index_.find(id_c); }
    bool appartient(int id_c) const { return index_.find(id_c) >= 0; }

    int id(int v) const { return sommets_[v].id; }
    // The label of vertex v's component.
    int pere(int v) { return label_[comps_.find(sommets_[v].comp)]; }
    bool meme_pere(int v1, int v2) { return comps_.same(sommets_[v1].comp, sommets_[v2].comp); }
    // Merges the components of v1 and v2; the merged component carries the larger label.
    void fusionne(int v1, int v2);

private:
    void construit(const int* lis_som, const int* lis_per, int nb_som);

    std::vector<Sommet> sommets_;
    netstage::IdIndex index_;
    // One record per distinct initial label; records of one component are one set of comps_, and
    // label_ at the set's root is the component's label.
    netstage::UnionFind comps_;
    std::vector<int> label_;
};

// A link between two vertices of a List_sommets (by position) and its cost.
struct Arete {
    int som1;
    int som2;
    double poids;
};

// Links whose two ends are vertices of a List_sommets, in the host's order until sorted.
class List_aretes {
public:
    // Keeps link i (0 <= i < nb_ar, in index order) when lis_s1[i] and lis_s2[i] are both identifiers
    // of `list`; each end is that identifier's first vertex. Self-links and repeats are kept.
    // With lis_poi null, costs are not read and are 0.0. With costs, a link whose cost is NaN is
    // dropped as well: it cannot be ranked.
    List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                const List_sommets& list);

    int donne_nb_aretes() const { return static_cast<int>(aretes_.size() - tete_); }
    // Sorts the remaining links by ascending cost; links of equal cost keep their order.
    void trier();
    // Takes the head link off the list; null when the list is empty. The pointer stays valid for
    // the life of the list.
    const Arete* donne_first() {
        return tete_ < aretes_.size() ? &aretes_[tete_++] : nullptr;
    }

private:
    // Invariant: the list holds aretes_[tete_ ..] in list order.
    std::vector<Arete> aretes_;
    std::size_t tete_ = 0;
};

}  // namespace netstage1

#endif  // NETSTAGE1_ANNEXE_H
