// listes.cpp -- vertices and links of the looping library.
#include "listes.h"
#include "chainage.h"

#include <algorithm>
#include <cmath>

namespace netstage2 {

// ---- vertices ----

List_sommets::List_sommets(const int* lis_som, const int* lis_sup, const int* lis_taille,
                           int nb_som) {
    for (int i = 0; i < nb_som; ++i) ajout_sommet(lis_som[i], lis_sup[i], lis_taille[i]);
}

// A cell deletes its vertex only when it was built from values, so destroying a neighbour list
// leaves the vertices it refers to alive.
List_sommets::~List_sommets() {
    detruit_cellules(first);
}

// Each append makes the index stale, and the next lookup rebuilds it over the whole list;
// alternating appends and lookups therefore costs a full rebuild each time.
void List_sommets::ajoute_cellule(Elt_sommet* e) {
    chaine_en_queue(first, last, e);
    ++nb_sommets;
    index_valide_ = false;
}

void List_sommets::ajout_sommet(int id, int sup, int taille) {
    ajoute_cellule(new Elt_sommet(id, sup, taille));
}

void List_sommets::ajout_sommet(Sommet* som) { ajoute_cellule(new Elt_sommet(som)); }

int List_sommets::nb_som_sous_reseau(int id_sr) const {
    int nb = 0;
    for (const Elt_sommet* e = first; e; e = e->suiv)
        if (e->som->id_sous_reseau == id_sr) ++nb;
    return nb;
}

std::vector<int> List_sommets::nb_som_par_sous_reseau(int nb_labels) const {
    // A negative nb_labels still gives one entry, which stays 0 because no label passes the range
    // test below. Labels 1, 2, 1, 0 with nb_labels 1 give {1, 2}: the vertex labelled 2 is left
    // out.
    std::vector<int> nb(static_cast<std::size_t>(std::max(nb_labels, 0)) + 1, 0);
    for (const Elt_sommet* e = first; e; e = e->suiv) {
        const int s = e->som->id_sous_reseau;
        if (s >= 0 && s <= nb_labels) ++nb[static_cast<std::size_t>(s)];
    }
    return nb;
}

// Rebuilds the three lookup tables in one walk. Identifiers 7, 4, 7 index 7 at position 0 and 4 at
// position 1, and meme_id_suivant_ becomes {2, -1, -1}, so a search for 7 visits positions 0 then
// 2.
void List_sommets::indexe() {
    index_.reset(static_cast<std::size_t>(nb_sommets));
    par_position_.clear();
    par_position_.reserve(static_cast<std::size_t>(nb_sommets));
    meme_id_suivant_.assign(static_cast<std::size_t>(nb_sommets), -1);
    // Last position seen for each identifier, to chain the repeats in list order.
    std::vector<int> dernier(static_cast<std::size_t>(nb_sommets), -1);
    int pos = 0;
    for (Elt_sommet* e = first; e; e = e->suiv, ++pos) {
        par_position_.push_back(e->som);
        // The returned position is that of the first vertex with this identifier; it equals pos
        // when the identifier is new.
        const int premier = index_.insert_first(e->som->id, pos);
        // The entry dernier[premier] is the latest repeat, not the first, so a third 7 at position
        // 3 is chained after position 2 and list order is kept.
        if (premier != pos) meme_id_suivant_[static_cast<std::size_t>(dernier[premier])] = pos;
        dernier[static_cast<std::size_t>(premier)] = pos;
    }
    index_valide_ = true;
}

Sommet* List_sommets::cherche_sommet(int id_c) {
    if (!index_valide_) indexe();
    const int pos = index_.find(id_c);
    return pos >= 0 ? par_position_[static_cast<std::size_t>(pos)] : nullptr;
}

int List_sommets::cherche_position(int id_c) {
    if (!index_valide_) indexe();
    return index_.find(id_c);
}

// There is no range check: pos must lie between 0 and nb_sommets - 1, as a successful
// cherche_position returns.
Sommet* List_sommets::sommet_en(int pos) {
    if (!index_valide_) indexe();
    return par_position_[static_cast<std::size_t>(pos)];
}

// The label is read through the vertex at each call, so relabelling vertices does not make the
// index stale; changing an identifier would.
bool List_sommets::appartient_sr(int id_c, int id_sr) {
    if (!index_valide_) indexe();
    for (int pos = index_.find(id_c); pos >= 0; pos = meme_id_suivant_[static_cast<std::size_t>(pos)])
        if (par_position_[static_cast<std::size_t>(pos)]->id_sous_reseau == id_sr) return true;
    return false;
}

void List_sommets::sous_reseaux_de(int id_c, std::vector<int>& labels) {
    labels.clear();
    if (!index_valide_) indexe();
    for (int pos = index_.find(id_c); pos >= 0; pos = meme_id_suivant_[static_cast<std::size_t>(pos)]) {
        const int s = par_position_[static_cast<std::size_t>(pos)]->id_sous_reseau;
        // Repeats are found by a linear search of the labels gathered so far, which keeps them in
        // order of first appearance.
        if (std::find(labels.begin(), labels.end(), s) == labels.end()) labels.push_back(s);
    }
}

void List_sommets::affiche(FILE* f) const {
    std::fprintf(f, "on a %d sommets\n", nb_sommets);
    std::fprintf(f, "id - sup - taille - id_sous_reseau\n");
    for (const Elt_sommet* e = first; e; e = e->suiv)
        std::fprintf(f, "%d - %d - %d - %d\n", e->som->id, e->som->sup, e->som->taille,
                     e->som->id_sous_reseau);
}

// ---- links ----

List_aretes::List_aretes(Arete* ar, List_sommets* /*list*/) { ajoute_cellule(new Elt_arete(ar)); }

List_aretes::List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                         List_sommets* list) {
    ajout_liste(lis_s1, lis_s2, lis_poi, nb_ar, list);
}

// The links go with their cells, but the vertices at their ends belong to a vertex list and are
// left alone.
List_aretes::~List_aretes() {
    detruit_cellules(first);
}

void List_aretes::ajoute_cellule(Elt_arete* e) {
    chaine_en_queue(first, last, e);
    ++nb_aretes;
}

void List_aretes::ajout_liste(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                              List_sommets* list) {
    for (int i = 0; i < nb_ar; ++i) {
        Sommet* s1 = list->cherche_sommet(lis_s1[i]);
        Sommet* s2 = list->cherche_sommet(lis_s2[i]);
        // Both ends are looked up before anything is allocated, so a link with an unknown end
        // leaves no trace in the list or in nb_aretes. Repeated links are all kept.
        if (s1 && s2) ajoute_cellule(new Elt_arete(new Arete(s1, s2, lis_poi[i])));
    }
}

void List_aretes::ajout_arete(int id_1, int id_2, double poids_, List_sommets* list) {
    ajoute_cellule(new Elt_arete(id_1, id_2, poids_, list));
}

// Sorts an array of cell pointers and then rechains the cells, so each cell keeps its address and
// its link; only prec, suiv, first and last change.
void List_aretes::trier() {
    // Besides saving work, this guarantees that front() and back() at the end have a cell to
    // return.
    if (nb_aretes < 2) return;
    std::vector<Elt_arete*> cellules;
    cellules.reserve(static_cast<std::size_t>(nb_aretes));
    for (Elt_arete* e = first; e; e = e->suiv) cellules.push_back(e);
    const auto moins_cher = [](const Elt_arete* a, const Elt_arete* b) {
        return a->art->poids < b->art->poids;
    };
    // Sort each run between NaNs; the NaNs stay where they are.
    auto debut = cellules.begin();
    // Comparisons with NaN are all false, which would break the consistent ordering stable_sort
    // requires, so no NaN is ever handed to it. Costs 3, 1, NaN, 2, 0 become 1, 3, NaN, 0, 2.
    while (debut != cellules.end()) {
        auto fin = std::find_if(debut, cellules.end(),
                                [](const Elt_arete* e) { return std::isnan(e->art->poids); });
        std::stable_sort(debut, fin, moins_cher);
        // Steps over the NaN that ended the run; at the end of the array there is none to step
        // over, and fin + 1 would be invalid.
        debut = fin == cellules.end() ? fin : fin + 1;
    }
    // Both directions are rewritten for each cell, with null at the two outer ends, because the
    // old neighbours no longer hold after sorting.
    for (std::size_t i = 0; i < cellules.size(); ++i) {
        cellules[i]->prec = i > 0 ? cellules[i - 1] : nullptr;
        cellules[i]->suiv = i + 1 < cellules.size() ? cellules[i + 1] : nullptr;
    }
    first = cellules.front();
    last = cellules.back();
}

void List_aretes::affiche(FILE* f) const {
    std::fprintf(f, "on a %d aretes\n", nb_aretes);
    for (const Elt_arete* e = first; e; e = e->suiv)
        std::fprintf(f, "%d - %d\n", e->art->som1->id, e->art->som2->id);
}

}  // namespace netstage2
