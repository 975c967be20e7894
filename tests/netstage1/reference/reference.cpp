// reference.cpp -- test-only model of the spanning-tree entry points (see reference.h).
#include "reference.h"

#include <cmath>

namespace ref1 {

// ---- vertices

List_sommets::List_sommets(const int* lis_som, const int* lis_per, int nb_som) {
    // A zero or negative count leaves the list empty through the member defaults: nb_sommets 0 and
    // both ends null.
    if (nb_som <= 0) return;
    first = last = new Elt_sommet(lis_som[0], lis_per[0]);
    nb_sommets = 1;
    for (int i = 1; i < nb_som; ++i) ajout_sommet(lis_som[i], lis_per[i]);
}

List_sommets::List_sommets(const int* lis_som, int nb_som) {
    if (nb_som <= 0) return;
    // Each identifier is its own starting label, so distinct identifiers begin as separate
    // components and a repeated one shares its label.
    first = last = new Elt_sommet(lis_som[0], lis_som[0]);
    nb_sommets = 1;
    for (int i = 1; i < nb_som; ++i) ajout_sommet(lis_som[i], lis_som[i]);
}

List_sommets::~List_sommets() {
    if (nb_sommets == 0) return;
    Elt_sommet* e = first;
    for (;;) {
        // The successor and the end test are both taken before the delete, because e cannot be
        // read afterwards.
        Elt_sommet* suiv = e->suiv;
        const bool fin = e == last;
        delete e;
        if (fin) break;
        e = suiv;
    }
}

void List_sommets::ajout_sommet(int id_, int per_) {
    Elt_sommet* e = new Elt_sommet(id_, per_);
    if (nb_sommets == 0) {
        first = last = e;
    } else {
        e->prec = last;
        last->suiv = e;
        last = e;
    }
    ++nb_sommets;
}

// The returned vertex stays owned by the list. Links keep this pointer rather than a copy, so a
// relabelling done by fusion is at once visible to meme_pere on every link.
Sommet* List_sommets::cherche_sommet(int id_c) const {
    if (nb_sommets == 0) return nullptr;
    for (Elt_sommet* e = first;; e = e->suiv) {
        if (e->som->id == id_c) return e->som;
        if (e == last) return nullptr;
    }
}

bool List_sommets::appartient(int id_c) const {
    if (nb_sommets == 0) return false;
    for (Elt_sommet* e = first;; e = e->suiv) {
        if (e->som->id == id_c) return true;
        if (e == last) return false;
    }
}

// Merging labels 7 and 3 turns each 3 in the list into 7, including vertices that are not ends of
// ar. The list must not be empty, since the walk reads a cell before testing for the end.
void fusion(const Arete* ar, List_sommets* list) {
    // The two labels are read once, before the walk rewrites either end.
    const int p1 = ar->som1->pere;
    const int p2 = ar->som2->pere;
    if (p1 == p2) return;
    const int perdant = p1 > p2 ? p2 : p1;
    const int gagnant = p1 > p2 ? p1 : p2;
    for (Elt_sommet* e = list->first;; e = e->suiv) {
        if (e->som->pere == perdant) e->som->pere = gagnant;
        if (e == list->last) break;
    }
}

// ---- links

List_aretes::List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                         const List_sommets* list, bool ecarte_nan) {
    // Both ends must be known because the Arete constructor stores whatever cherche_sommet
    // returns, and meme_pere and fusion then dereference it without a null test.
    auto garde = [&](int i) {
        if (!list->appartient(lis_s1[i]) || !list->appartient(lis_s2[i])) return false;
        return !(ecarte_nan && lis_poi && std::isnan(lis_poi[i]));
    };
    auto cout_de = [&](int i) { return lis_poi ? lis_poi[i] : 0.0; };
    // The first kept link creates the opening cell directly; the second loop resumes just after
    // it, so kept links stay in input order.
    int i = 0;
    while (i < nb_ar && !garde(i)) ++i;
    if (i >= nb_ar) return;
    first = last = new Elt_arete(lis_s1[i], lis_s2[i], cout_de(i), list);
    nb_aretes = 1;
    for (int j = i + 1; j < nb_ar; ++j)
        if (garde(j)) ajout_arete(lis_s1[j], lis_s2[j], cout_de(j), list);
}

// Takes ownership of ar, which the new cell will delete. No label test is made here: the caller
// has to pass a link that really joins two components.
List_aretes::List_aretes(Arete* ar, List_sommets* list) {
    fusion(ar, list);
    first = last = new Elt_arete(ar);
    nb_aretes = 1;
}

List_aretes::~List_aretes() {
    if (nb_aretes == 0) return;
    Elt_arete* e = first;
    for (;;) {
        Elt_arete* suiv = e->suiv;
        const bool fin = e == last;
        delete e;
        if (fin) break;
        e = suiv;
    }
}

void List_aretes::ajout_cellule(Elt_arete* e) {
    if (nb_aretes == 0) {
        first = last = e;
    } else {
        e->prec = last;
        last->suiv = e;
        last = e;
    }
    ++nb_aretes;
}

void List_aretes::ajout_arete(int id_1, int id_2, double poids_, const List_sommets* list) {
    ajout_cellule(new Elt_arete(id_1, id_2, poids_, list));
}

void List_aretes::ajout_arete(Arete* ar, List_sommets* list) {
    // Equal labels mean the ends are already connected, so the link would close a cycle. Ownership
    // of ar passes to this method in both cases, and the caller must not use it afterwards.
    if (ar->meme_pere()) {
        delete ar;
        return;
    }
    fusion(ar, list);
    ajout_cellule(new Elt_arete(ar));
}

// Turns avant, e, f, apres into avant, f, e, apres. e must not be the last cell, because f is
// dereferenced; a null outer neighbour means the pair touched an end, so first or last moves
// instead.
void List_aretes::echange(Elt_arete* e) {
    Elt_arete* f = e->suiv;
    Elt_arete* avant = e->prec;
    Elt_arete* apres = f->suiv;
    f->prec = avant;
    f->suiv = e;
    e->prec = f;
    e->suiv = apres;
    if (avant) avant->suiv = f; else first = f;
    if (apres) apres->prec = e; else last = e;
}

void List_aretes::trier() {
    if (nb_aretes < 2) return;
    if (nb_aretes == 2) {
        if (first->art->poids > last->art->poids) echange(first);
        return;
    }
    bool echanges = true;
    // Costs 3, 1, 2 become 1, 3, 2 and then 1, 2, 3 in one pass, and a second pass without
    // exchanges ends the sort. Exchanging equal costs too would keep the loop running for ever.
    // The inner test reads last afresh because echange can move it.
    while (echanges) {
        echanges = false;
        Elt_arete* e = first;
        while (e != last) {
            if (e->art->poids > e->suiv->art->poids) {
                echange(e);  // e is now one place nearer the tail; the pass goes on with it
                echanges = true;
            } else {
                e = e->suiv;
            }
        }
    }
}

// The caller becomes the owner of the returned link and must delete it or hand it to another list.
// Null means the list was empty.
Arete* List_aretes::donne_first() {
    if (nb_aretes == 0) return nullptr;
    Elt_arete* tete = first;
    Arete* ar = tete->art;
    if (nb_aretes == 1) {
        first = last = nullptr;
    } else {
        first = tete->suiv;
        first->prec = nullptr;
    }
    --nb_aretes;
    tete->art = nullptr;  // the element goes to the caller, not down with the cell
    delete tete;
    return ar;
}

// The list must hold at least one link: fusion would dereference the null that donne_first returns
// for an empty one.
void List_aretes::arete_pre_kruskal(List_sommets* list) {
    Arete* ar = donne_first();
    fusion(ar, list);
    delete ar;
}

// ---- entry points

void Kruskal(int* lis_som, int* lis_per, int* res1, int* res2, double* respoi, int* som1,
             int* som2, double* poids, int nb_som, int nb_are) {
    // Starting labels come from lis_per, so vertices given equal labels count as already joined.
    // The merged labels are not written back.
    List_sommets* liste_s = new List_sommets(lis_som, lis_per, nb_som);
    List_aretes* liste_a = new List_aretes(som1, som2, poids, nb_are, liste_s, true);
    List_aretes* liste_kruskal = nullptr;
    if (liste_a->donne_nb_aretes() > 0) {
        liste_a->trier();
        Arete* ar = nullptr;
        // Cheapest links whose ends already share a label are discarded until one joins two
        // components. If none does, ar ends up null and no row is written.
        while ((ar = liste_a->donne_first()) != nullptr) {
            if (!ar->meme_pere()) break;
            delete ar;
        }
        if (ar) {
            liste_kruskal = new List_aretes(ar, liste_s);
            // A tree over nb_som vertices has at most nb_som - 1 links, so 4 vertices stop the
            // loop at 3. Rejected links do not raise the count.
            while (liste_a->donne_nb_aretes() > 0 && liste_kruskal->donne_nb_aretes() < nb_som - 1)
                liste_kruskal->ajout_arete(liste_a->donne_first(), liste_s);
            // Rows come out in order of acceptance, hence by rising cost; entries after the last
            // row keep their previous contents.
            for (int i = 0; liste_kruskal->donne_nb_aretes() > 0; ++i) {
                Arete* t = liste_kruskal->donne_first();
                res1[i] = t->som1->id;
                res2[i] = t->som2->id;
                respoi[i] = t->poids;
                delete t;
            }
        }
    }
    delete liste_kruskal;
    // Links only point at vertices and do not read them when destroyed, so the vertices may go
    // before liste_a.
    delete liste_s;
    delete liste_a;
}

void PreKruskal(int* lis_som, int* lis_per, int* som1, int* som2, double* poids, int nb_som,
                int nb_are) {
    // lis_per is output only. As the larger label wins each merge, a component ends with its
    // largest identifier: for 1, 2, 3 with links (1,2) and (2,3), labels go 2, 2, 3 and then 3, 3,
    // 3.
    List_sommets* liste_s = new List_sommets(lis_som, nb_som);
    // Costs do not change components: a link of any cost, NaN included, is kept.
    List_aretes* liste_a = new List_aretes(som1, som2, poids, nb_are, liste_s, false);
    while (liste_a->donne_nb_aretes() > 0) liste_a->arete_pre_kruskal(liste_s);
    delete liste_a;
    if (liste_s->donne_nb_sommets() > 0) {
        int k = 0;
        for (Elt_sommet* e = liste_s->first;; e = e->suiv, ++k) {
            lis_som[k] = e->som->id;
            lis_per[k] = e->som->pere;
            if (e == liste_s->last) break;
        }
    }
    delete liste_s;
}

}  // namespace ref1
