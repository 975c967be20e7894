// annexe.h -- vertex and link lists of the spanning-tree library.
//
// The lists keep the host's order and answer the same questions as plain linked lists walked from
// the head, in less time: an identifier lookup returns the first vertex with that identifier, the
// sort of links is stable, and components are merged without walking every vertex.
#ifndef NETSTAGE1_ANNEXE_H
#define NETSTAGE1_ANNEXE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "id_index.h"
#include "union_find.h"

namespace netstage1 {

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

    int donne_nb_sommets() const { return static_cast<int>(ids_.size()); }
    // Position of the first vertex whose identifier is id_c, or -1 when there is none.
    int cherche_sommet(int id_c) const { return index_.find(id_c); }
    bool appartient(int id_c) const { return index_.find(id_c) >= 0; }
    // A hint that id_c will be looked up soon (see IdIndex::prefetch).
    void anticipe(int id_c) const { index_.prefetch(id_c); }

    int id(int v) const { return ids_[static_cast<std::size_t>(v)]; }
    // The label of vertex v's component.
    int pere(int v) { return label_[static_cast<std::size_t>(composantes_.find(v))]; }
    bool meme_pere(int v1, int v2) { return composantes_.same(v1, v2); }
    // Merges the components of v1 and v2; the merged component carries the larger label.
    void fusionne(int v1, int v2) {
        const int a = composantes_.find(v1), b = composantes_.find(v2);
        if (a != b) fusionne_racines(a, b);
    }
    // Merges two components given by their roots (composante), which differ.
    void fusionne_racines(int a, int b);
    // The root of vertex v's component: two vertices are in one component exactly when their
    // roots are equal.
    int composante(int v) { return composantes_.find(v); }

private:
    void construit(const int* lis_som, const int* lis_per, int nb_som);

    std::vector<int> ids_;
    netstage::IdIndex index_;
    // One set per component over the vertex positions; label_[r] is the label of the component
    // whose root is r (meaningful at roots only).
    netstage::UnionFind composantes_;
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

    int donne_nb_aretes() const { return static_cast<int>(liens_.size() - tete_); }
    // Sorts the remaining links by ascending cost; links of equal cost keep their order.
    void trier();
    // Takes the head link off the list; null when the list is empty. The pointer is valid until
    // the next call.
    const Arete* donne_first() {
        if (tete_ >= liens_.size()) return nullptr;
        courant_ = arete(liens_[tete_++]);
        return &courant_;
    }

private:
    // A link as the sort moves it: the key of its cost (cle_cout.h) and its two ends; the top bit
    // of bouts1 tells a cost of -0.0 (which shares its key with 0.0).
    struct Lien {
        std::uint64_t cle;
        std::uint32_t bouts1;
        std::uint32_t som2;
    };
    static constexpr std::uint32_t kZeroNegatif = 0x80000000u;
    static Arete arete(const Lien& l);

    // Invariant: the list holds liens_[tete_ ..] in list order.
    std::vector<Lien> liens_;
    std::size_t tete_ = 0;
    Arete courant_{};
};

}  // namespace netstage1

#endif  // NETSTAGE1_ANNEXE_H
