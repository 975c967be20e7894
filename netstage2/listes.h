// listes.h -- vertices and links of the looping library.
//
// The lists are doubly linked lists of cells (`prec`, `suiv`, walked from `first` to `last`
// inclusive), appended at the tail, in the host's order. Lookups by identifier answer as a walk from
// `first` would (the first vertex with that identifier), through an index built on demand.
#ifndef NETSTAGE2_LISTES_H
#define NETSTAGE2_LISTES_H

#include <cstdio>
#include <vector>

#include "id_index.h"

namespace netstage2 {

// A vertex of the call: the host's identifier, its `sup` mark and `taille`, and its sub-network
// label (0 until the connectivity labelling writes 1, 2, 3, ...). Every vertex record exists once,
// in the call's vertex list; links, graph points and neighbour lists refer to it.
struct Sommet {
    Sommet(int id_, int sup_, int taille_) : id(id_), sup(sup_), taille(taille_) {}

    int id;
    int sup;
    int taille;
    int id_sous_reseau = 0;
};

// A vertex cell. A cell built from values owns its vertex; a cell given a vertex only refers to it.
struct Elt_sommet {
    Elt_sommet(int id, int sup, int taille) : som(new Sommet(id, sup, taille)), proprietaire(true) {}
    explicit Elt_sommet(Sommet* som_) : som(som_), proprietaire(false) {}
    ~Elt_sommet() {
        if (proprietaire) delete som;
    }
    Elt_sommet(const Elt_sommet&) = delete;
    Elt_sommet& operator=(const Elt_sommet&) = delete;

    Sommet* som;
    Elt_sommet* prec = nullptr;
    Elt_sommet* suiv = nullptr;
    bool proprietaire;
};

// A vertex list: either the call's own vertices (built from the host's arrays, owning them) or a
// neighbour list (cells that refer to vertices of another list).
class List_sommets {
public:
    List_sommets() = default;
    // One owned vertex per index 0 .. nb_som-1, in index order; nb_som <= 0 gives an empty list.
    List_sommets(const int* lis_som, const int* lis_sup, const int* lis_taille, int nb_som);
    ~List_sommets();
    List_sommets(const List_sommets&) = delete;
    List_sommets& operator=(const List_sommets&) = delete;

    void ajout_sommet(int id, int sup, int taille);
    void ajout_sommet(Sommet* som);

    // Vertices whose id_sous_reseau equals id_sr (0 counts the vertices in no sub-network).
    int nb_som_sous_reseau(int id_sr) const;
    // nb[s] = number of vertices labelled s, for s = 0 .. nb_labels (labels outside are not counted).
    std::vector<int> nb_som_par_sous_reseau(int nb_labels) const;
    // The first vertex whose id is id_c; null when there is none.
    Sommet* cherche_sommet(int id_c);
    // Its position in the list (0 for first), -1 when there is none; and the vertex at a position.
    int cherche_position(int id_c);
    Sommet* sommet_en(int pos);
    bool appartient(int id_c) { return cherche_sommet(id_c) != nullptr; }
    // True when some vertex has both id id_c and id_sous_reseau id_sr.
    bool appartient_sr(int id_c, int id_sr);
    // Every label s for which appartient_sr(id_c, s) holds, in list order, without repeats.
    void sous_reseaux_de(int id_c, std::vector<int>& labels);

    // "on a %d sommets", the heading, then one "id - sup - taille - id_sous_reseau" line per vertex.
    void affiche(FILE* f) const;

    int nb_sommets = 0;
    Elt_sommet* first = nullptr;
    Elt_sommet* last = nullptr;

private:
    void ajoute_cellule(Elt_sommet* e);
    void indexe();

    // Built on the first lookup after a change: position of the first vertex of each identifier,
    // the vertices by position, and for each position the next position with the same identifier.
    bool index_valide_ = false;
    netstage::IdIndex index_;
    std::vector<Sommet*> par_position_;
    std::vector<int> meme_id_suivant_;
};

// A link between two vertices of a vertex list (not owned) and its cost.
struct Arete {
    Arete(Sommet* s1, Sommet* s2, double poids_) : som1(s1), som2(s2), poids(poids_) {}
    // The ends are the first vertices of `list` with identifiers id_1 and id_2 (null when absent).
    Arete(int id_1, int id_2, double poids_, List_sommets* list)
        : som1(list->cherche_sommet(id_1)), som2(list->cherche_sommet(id_2)), poids(poids_) {}

    Sommet* som1;
    Sommet* som2;
    double poids;
};

// A link cell; it owns its link.
struct Elt_arete {
    explicit Elt_arete(Arete* a) : art(a) {}
    Elt_arete(int id_1, int id_2, double poids_, List_sommets* list)
        : art(new Arete(id_1, id_2, poids_, list)) {}
    ~Elt_arete() { delete art; }
    Elt_arete(const Elt_arete&) = delete;
    Elt_arete& operator=(const Elt_arete&) = delete;

    Arete* art;
    Elt_arete* prec = nullptr;
    Elt_arete* suiv = nullptr;
};

// A link list; it owns its links.
class List_aretes {
public:
    List_aretes() = default;
    // Holds ar as its only link and takes it over; `list` is not used.
    List_aretes(Arete* ar, List_sommets* list);
    // Keeps, in index order, every link whose two ends are identifiers of `list`.
    List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                List_sommets* list);
    ~List_aretes();
    List_aretes(const List_aretes&) = delete;
    List_aretes& operator=(const List_aretes&) = delete;

    // Appends, in index order, every link whose two ends are identifiers of `list`.
    void ajout_liste(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                     List_sommets* list);
    // Appends a link built from the values, without checking that its ends are in `list`.
    void ajout_arete(int id_1, int id_2, double poids_, List_sommets* list);
    // Ascending poids, ties in list order. A NaN cost never changes place and no link crosses it
    // (no pair with a NaN is ever out of order), so the links between two NaNs are sorted apart.
    void trier();
    // "on a %d aretes", then one "id1 - id2" line per link.
    void affiche(FILE* f) const;

    int nb_aretes = 0;
    int nb_sous_graphe = 0;  // declared, never read or written by the library
    Elt_arete* first = nullptr;
    Elt_arete* last = nullptr;

private:
    void ajoute_cellule(Elt_arete* e);
};

}  // namespace netstage2

#endif  // NETSTAGE2_LISTES_H
