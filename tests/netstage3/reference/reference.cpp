// reference.cpp -- the plain model of demand routing.
#include "reference.h"

#include <cmath>

namespace ref3 {

namespace {

// Exchanges the neighbouring cells a and b (a->suiv == b) of a list with ends first and last.
template <class Elt>
void echange(Elt* a, Elt* b, Elt*& first, Elt*& last) {
    // Both outer neighbours are read first because the relinking below overwrites a->prec and
    // b->suiv. The chain p, a, b, n becomes p, b, a, n. A null p or n means the pair touches an
    // end of the list, and then first or last, passed by reference, is moved instead.
    Elt* p = a->prec;
    Elt* n = b->suiv;
    if (p) p->suiv = b; else first = b;
    b->prec = p;
    b->suiv = a;
    a->prec = b;
    a->suiv = n;
    if (n) n->prec = a; else last = a;
}

// Bubble sort that relinks cells: neighbours are exchanged when plus_grand(earlier, later); after
// an exchange the pass goes on with the same cell, now one place nearer the tail; passes repeat
// until one exchanges nothing.
template <class Elt, class Plus>
void bulles(int nb, Elt*& first, Elt*& last, Plus plus_grand) {
    if (nb < 2) return;
    bool echange_fait = true;
    while (echange_fait) {
        echange_fait = false;
        Elt* c = first;
        // last is reread on each step because echange moves it when c reaches the tail, which ends
        // the pass. With keys 3, 1, 2 the cell 3 is exchanged twice, giving 1, 2, 3, and c is then
        // last; a second pass exchanges nothing and the sort stops.
        while (c != last) {
            Elt* n = c->suiv;
            if (plus_grand(c, n)) {
                echange(c, n, first, last);
                echange_fait = true;
            } else {
                c = n;
            }
        }
    }
}

}  // namespace

// A negative dist means not reached yet; cherche_min_dist, update and both init_dijkstra methods
// rely on that reading.
Sommet::Sommet(int id_, int rang)
    : id(id_), dist(-1.0), poids(0.0), fait(false), predec(nullptr), rang_hote(rang) {}

Elt_sommet::Elt_sommet(int id_, int rang) : som(new Sommet(id_, rang)), prec(nullptr), suiv(nullptr) {}
Elt_sommet::~Elt_sommet() { delete som; }

List_sommets::List_sommets(const int* lis_som, int nb_som) : nb_sommets(0), first(nullptr), last(nullptr) {
    if (nb_som <= 0) return;
    first = last = new Elt_sommet(lis_som[0], 0);
    nb_sommets = 1;
    for (int i = 1; i < nb_som; ++i) ajout_sommet(lis_som[i]);
}

List_sommets::~List_sommets() {
    if (nb_sommets == 0) return;
    Elt_sommet* c = first;
    for (;;) {
        // The successor and the comparison with last are both taken before the delete, since c can
        // no longer be used after it. The cell's destructor frees its vertex too.
        Elt_sommet* n = c->suiv;
        const bool fin = c == last;
        delete c;
        if (fin) break;
        c = n;
    }
}

void List_sommets::ajout_sommet(int id_) {
    // The count before the increment is the new vertex's position in the host's array, so ranks
    // run 0, 1, 2 and stay fixed while the sorts move cells.
    Elt_sommet* e = new Elt_sommet(id_, nb_sommets);
    if (nb_sommets <= 0) {
        first = last = e;
    } else {
        e->prec = last;
        last->suiv = e;
        last = e;
    }
    ++nb_sommets;
}

Sommet* List_sommets::cherche_sommet(int id_c) {
    // The first vertex with this identifier in the host's order, wherever the sorts have put it.
    Sommet* trouve = nullptr;
    if (nb_sommets == 0) return nullptr;
    // The walk cannot stop at the first match: after a sort a twin with a higher rank may stand
    // ahead. With identifiers 1, 1, 2 now ordered by rank as 1, 2, 0, a search for 1 meets rank 1
    // first and still returns rank 0.
    for (Elt_sommet* c = first;; c = c->suiv) {
        if (c->som->id == id_c && (!trouve || c->som->rang_hote < trouve->rang_hote)) trouve = c->som;
        if (c == last) break;
    }
    return trouve;
}

bool List_sommets::appartient(int id_c) { return cherche_sommet(id_c) != nullptr; }

void List_sommets::init_dijkstra(Sommet* dep) {
    if (nb_sommets > 0) {
        for (Elt_sommet* c = first;; c = c->suiv) {
            // dep is made the predecessor of each vertex in advance because
            // List_aretes::init_dijkstra sets only the distances of the direct neighbours. update
            // replaces it when a shorter way is found.
            c->som->predec = dep;
            c->som->fait = false;
            c->som->dist = -1.0;
            c->som->poids = 0.0;
            if (c == last) break;
        }
    }
    // This follows the loop because the loop resets dep as well. Being marked fait, the source is
    // never returned by cherche_min_dist.
    dep->fait = true;
    dep->dist = 0.0;
}

// The comparison is strict, so vertices at equal distance keep the order left by the previous
// sort. That earlier order therefore decides ties, even across demands, as Dijkstra keeps one
// vertex list throughout.
void List_sommets::trier_dist() {
    bulles(nb_sommets, first, last,
           [](Elt_sommet* a, Elt_sommet* b) { return a->som->dist > b->som->dist; });
}

Sommet* List_sommets::cherche_min_dist() {
    trier_dist();
    if (nb_sommets == 0) return nullptr;
    // After the ascending sort, unreached vertices at -1.0 come first, then reached ones by
    // distance. Skipping the negatives and then the settled ones leaves the nearest open vertex.
    // Distances -1, 0 (settled), 1, 3 give the vertex at 1; null means nothing reachable is left.
    Elt_sommet* c = first;
    while (c && c->som->dist < 0.0) c = c == last ? nullptr : c->suiv;
    if (!c) return nullptr;
    while (c->som->fait && c != last) c = c->suiv;
    if (!c->som->fait && c->som->dist >= 0.0) return c->som;
    return nullptr;
}

std::vector<int> List_sommets::ordre() const {
    std::vector<int> res;
    if (nb_sommets == 0) return res;
    for (Elt_sommet* c = first;; c = c->suiv) {
        res.push_back(c->som->rang_hote);
        if (c == last) break;
    }
    return res;
}

// The ends are borrowed pointers into the vertex list, which keeps ownership. An unknown
// identifier gives a null end, so the constructors that read arrays check both ends with
// appartient before they build a link.
Arete::Arete(int id_1, int id_2, double poids_, List_sommets* list)
    : som1(list->cherche_sommet(id_1)), som2(list->cherche_sommet(id_2)), poids(poids_) {}

// The cell takes ownership of the link and deletes it in its destructor, unless art has been set
// to null first, as donne_first and donne_arete do.
Elt_arete::Elt_arete(Arete* a) : art(a), prec(nullptr), suiv(nullptr) {}
Elt_arete::Elt_arete(int id_1, int id_2, double poids_, List_sommets* list)
    : art(new Arete(id_1, id_2, poids_, list)), prec(nullptr), suiv(nullptr) {}
Elt_arete::~Elt_arete() { delete art; }

List_aretes::List_aretes() : nb_aretes(0), first(nullptr), last(nullptr) {}

List_aretes::List_aretes(Arete* ar) : nb_aretes(1), first(new Elt_arete(ar)), last(first) {}

List_aretes::List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                         List_sommets* list)
    : nb_aretes(0), first(nullptr), last(nullptr) {
    const auto garde = [&](int i) {
        // A NaN cost would make the ordering comparisons false and an infinite one would swamp the
        // sums in update, so such links never enter the search.
        return list->appartient(lis_s1[i]) && list->appartient(lis_s2[i]) && std::isfinite(lis_poi[i]);
    };
    int i = 0;
    while (i < nb_ar && !garde(i)) ++i;
    if (i >= nb_ar) return;
    first = last = new Elt_arete(lis_s1[i], lis_s2[i], lis_poi[i], list);
    nb_aretes = 1;
    for (int j = i + 1; j < nb_ar; ++j)
        if (garde(j)) ajout_arete(lis_s1[j], lis_s2[j], lis_poi[j], list);
}

List_aretes::List_aretes(const int* lis_s1, const int* lis_s2, int nb_ar, List_sommets* list)
    : nb_aretes(0), first(nullptr), last(nullptr) {
    // A pair with an unknown end is dropped here, so Dijkstra runs no search for it and adds no
    // entry to ordres.
    const auto garde = [&](int i) { return list->appartient(lis_s1[i]) && list->appartient(lis_s2[i]); };
    int i = 0;
    while (i < nb_ar && !garde(i)) ++i;
    if (i >= nb_ar) return;
    first = last = new Elt_arete(lis_s1[i], lis_s2[i], 0.0, list);
    nb_aretes = 1;
    for (int j = i + 1; j < nb_ar; ++j)
        if (garde(j)) ajout_arete(lis_s1[j], lis_s2[j], 0.0, list);
}

List_aretes::~List_aretes() {
    if (nb_aretes == 0) return;
    Elt_arete* c = first;
    for (;;) {
        Elt_arete* n = c->suiv;
        const bool fin = c == last;
        delete c;
        if (fin) break;
        c = n;
    }
}

void List_aretes::ajout_arete(int id_1, int id_2, double poids_, List_sommets* list) {
    ajout_arete(new Arete(id_1, id_2, poids_, list));
}

void List_aretes::ajout_arete(Arete* ar) {
    Elt_arete* e = new Elt_arete(ar);
    if (nb_aretes <= 0) {
        first = last = e;
    } else {
        e->prec = last;
        last->suiv = e;
        last = e;
    }
    ++nb_aretes;
}

void List_aretes::trier() {
    bulles(nb_aretes, first, last,
           [](Elt_arete* a, Elt_arete* b) { return a->art->poids > b->art->poids; });
}

Arete* List_aretes::donne_first() {
    if (nb_aretes == 0) return nullptr;
    Elt_arete* c = first;
    Arete* a = c->art;
    if (nb_aretes == 1) {
        first = last = nullptr;
    } else {
        first = c->suiv;
        first->prec = nullptr;
    }
    --nb_aretes;
    // Clearing art keeps the cell's destructor from freeing the link, which now belongs to the
    // caller.
    c->art = nullptr;
    delete c;
    return a;
}

Arete* List_aretes::donne_arete(Sommet* som) {
    if (nb_aretes == 0) return nullptr;
    Sommet* pred = som->predec;
    const auto joint = [&](Elt_arete* c) {
        return (c->art->som1 == som && c->art->som2 == pred) ||
               (c->art->som1 == pred && c->art->som2 == som);
    };
    // The cheapest matching link; of equally cheap ones, the first in the trial order.
    Elt_arete* choix = nullptr;
    // The strict comparison keeps the earlier candidate among equal costs. The trial order is
    // head, tail, then the second cell onwards, so of equal links in the middle and at the tail
    // the tail one is taken.
    const auto essaie = [&](Elt_arete* c) {
        if (joint(c) && (!choix || c->art->poids < choix->art->poids)) choix = c;
    };
    essaie(first);
    if (last != first) essaie(last);
    for (Elt_arete* c = first->suiv; c && c != last; c = c->suiv) essaie(c);
    if (!choix) return nullptr;

    // The chosen cell is unlinked, with first or last moved when it stood at an end. Taking the
    // only cell leaves both null.
    if (choix->prec) choix->prec->suiv = choix->suiv; else first = choix->suiv;
    if (choix->suiv) choix->suiv->prec = choix->prec; else last = choix->prec;
    if (first) first->prec = nullptr;
    if (last) last->suiv = nullptr;
    --nb_aretes;
    Arete* a = choix->art;
    choix->art = nullptr;
    delete choix;
    // The link is turned so that som1 is the predecessor and som2 is som, whichever way the host
    // gave it.
    if (a->som1 == som) {
        a->som1 = a->som2;
        a->som2 = som;
    }
    som->poids = a->poids;
    return a;
}

void List_aretes::init_dijkstra(Sommet* dep, List_sommets* list_s) {
    list_s->init_dijkstra(dep);
    if (nb_aretes == 0) return;
    for (Elt_arete* c = first;; c = c->suiv) {
        Arete* a = c->art;
        // A link works in both directions, so the source may be either end. Among parallel links
        // the cheapest sets the distance: costs 1 and then 3 leave 1. A self-link at the source
        // changes nothing, since the source is already fait.
        if (dep->id == a->som1->id) {
            if (!a->som2->fait && (a->som2->dist < 0.0 || a->som2->dist > a->poids)) a->som2->dist = a->poids;
        } else if (dep->id == a->som2->id) {
            if (!a->som1->fait && (a->som1->dist < 0.0 || a->som1->dist > a->poids)) a->som1->dist = a->poids;
        }
        if (c == last) break;
    }
}

void List_aretes::update(Sommet* som, List_sommets* /*list_s*/) {
    if (nb_aretes == 0) return;
    for (Elt_arete* c = first;; c = c->suiv) {
        Arete* a = c->art;
        const double d = som->dist + a->poids;
        bool avant = false;
        // An equal distance does not replace the one already held, so the predecessor found first
        // stays. With links S-A 2, S-B 1 and A-B 1, settling B offers A a distance of 2, and A
        // keeps S.
        if (som->id == a->som1->id && !a->som2->fait && (a->som2->dist > d || a->som2->dist < 0.0)) {
            a->som2->dist = d;
            a->som2->predec = som;
            avant = true;
        }
        if (!avant && som->id == a->som2->id && !a->som1->fait &&
            (a->som1->dist > d || a->som1->dist < 0.0)) {
            a->som1->dist = d;
            a->som1->predec = som;
        }
        if (c == last) break;
    }
}

void List_aretes::trier_id() {
    bulles(nb_aretes, first, last,
           [](Elt_arete* a, Elt_arete* b) { return a->art->som1->id > b->art->som1->id; });
    // The second sort moves cells only within a run of equal som1, so the first sort's grouping
    // survives. Both sorts are stable, which leaves repeated pairs adjacent and in order of
    // insertion.
    bulles(nb_aretes, first, last, [](Elt_arete* a, Elt_arete* b) {
        return a->art->som1->id == b->art->som1->id && a->art->som2->id > b->art->som2->id;
    });
    if (nb_aretes < 2) return;
    Elt_arete* c = first;
    while (c != last) {
        Elt_arete* n = c->suiv;
        // On a repeat c stays where it is, so a run of three or more collapses into its first
        // cell, whose cost is the one kept. last must follow when the removed cell was the tail,
        // or the loop would run past the end.
        if (n->art->som1->id == c->art->som1->id && n->art->som2->id == c->art->som2->id) {
            c->suiv = n->suiv;
            if (n->suiv) n->suiv->prec = c; else last = c;
            --nb_aretes;
            delete n;
        } else {
            c = n;
        }
    }
}

int Dijkstra(int* lis_ar1, int* lis_ar2, double* poids, int* lis_som, int* lis_res1, int* lis_res2,
             double* lis_respoi, int* lis_sup1, int* lis_sup2, int nb_som, int nb_are,
             int nb_ar_sup, std::vector<std::vector<int>>* ordres) {
    List_sommets* liste_s = new List_sommets(lis_som, nb_som);
    List_aretes* liste_a_sup = new List_aretes(lis_sup1, lis_sup2, nb_ar_sup, liste_s);
    List_aretes* liste_sortie = new List_aretes();
    if (liste_a_sup->nb_aretes > 0) {
        for (Elt_arete* paire = liste_a_sup->first;; paire = paire->suiv) {
            Sommet* origine = paire->art->som1;
            Sommet* destination = paire->art->som2;
            // donne_arete takes links out during a search, so each demand starts from a fresh
            // list. liste_s is not rebuilt, and its sorted order carries over.
            List_aretes* liste_a = new List_aretes(lis_ar1, lis_ar2, poids, nb_are, liste_s);
            if (liste_a->nb_aretes != 0) {
                liste_a->init_dijkstra(origine, liste_s);
                Sommet* som = liste_s->cherche_min_dist();
                if (som) {
                    Arete* ar = liste_a->donne_arete(som);
                    // The mark must be set before the next cherche_min_dist, which would otherwise
                    // return the same vertex again.
                    som->fait = true;
                    List_aretes* liste_dijkstra = new List_aretes(ar);
                    for (;;) {
                        // som may be null here after a failed choice, so it is tested before
                        // update reads it. A tree of nb_som - 1 links already spans the vertices,
                        // and the search ends there too.
                        if (som == destination) break;
                        if (liste_dijkstra->nb_aretes >= nb_som - 1) break;
                        if (liste_a->nb_aretes == 0) break;
                        if (!som) break;
                        liste_a->update(som, liste_s);
                        som = liste_s->cherche_min_dist();
                        if (som) {
                            ar = liste_a->donne_arete(som);
                            som->fait = true;
                            liste_dijkstra->ajout_arete(ar);
                        }
                    }
                    if (som == destination) {
                        // The path is walked backwards, each row holding a vertex, its predecessor
                        // and the cost of that link alone. For links 1-2 1, 2-3 1, 1-3 5, 3-4 2
                        // and demand 1 to 4, the rows are (4, 3, 2), (3, 2, 1), (2, 1, 1), which
                        // trier_id later reverses. An unreached destination adds no rows.
                        while (som != origine) {
                            liste_sortie->ajout_arete(som->id, som->predec->id, som->poids, liste_s);
                            som = som->predec;
                        }
                    }
                    delete liste_dijkstra;
                }
            }
            delete liste_a;
            if (ordres) ordres->push_back(liste_s->ordre());
            if (paire == liste_a_sup->last) break;
        }
    }
    int ecrits = 0;
    if (liste_sortie->nb_aretes > 0) {
        // Demands that share a stretch of path add the same rows again; this merges them, so the
        // arrays receive each ordered pair once.
        liste_sortie->trier_id();
        int i = 0;
        for (Elt_arete* c = liste_sortie->first;; c = c->suiv, ++i) {
            lis_res1[i] = c->art->som1->id;
            lis_res2[i] = c->art->som2->id;
            lis_respoi[i] = c->art->poids;
            if (c == liste_sortie->last) break;
        }
        ecrits = i + 1;
    }
    // The vertices can go before the links because destroying a link does not follow its vertex
    // pointers.
    delete liste_s;
    delete liste_a_sup;
    delete liste_sortie;
    return ecrits;
}

}  // namespace ref3
