// reference.cpp -- the looping computation in its direct form: linked lists, walks, recursion.
//
// Every collection is a doubly linked list walked from `first` to `last` inclusive; every lookup
// walks from `first` and returns the first match; the graph walks recurse one level per point
// entered. Nothing here is clever, so that each step can be checked by reading it.
#include "reference.h"

#include <netstage/netstage2.h>

#include <cmath>
#include <cstdint>

namespace ref2 {
namespace {

// Sums of sup and taille. With Decisions::sommes_64 off they are brought back to 32 bits, which is
// what 32-bit additions that wrap would give (the wrap commutes with addition).
using Somme = long long;

// Going through uint32_t keeps the low 32 bits, which are then read as a signed value: 2147483648
// becomes -2147483648. Wrapped totals can therefore be negative, which matters where maxima start
// at 0.
Somme borne(const Decisions* d, Somme v) {
    if (d->sommes_64) return v;
    return static_cast<Somme>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

// ---------------------------------------------------------------------------------------------
// Vertices and links

struct Sommet {
    int id;
    int sup;
    int taille;
    // Stays 0 until verif_connexite labels the vertex, and for good when no usable link touches
    // it. The label lives in the vertex rather than in a graph, so it survives the temporary graph
    // that computes it.
    int id_sous_reseau;
    Sommet(int id_, int sup_, int taille_) : id(id_), sup(sup_), taille(taille_), id_sous_reseau(0) {}
};

// A list cell that either owns its vertex (built from an identifier) or borrows it (built from a
// pointer). Neighbour lists only borrow, so the main vertex list has to outlive every graph that
// is walked.
struct Elt_sommet {
    Sommet* som;
    Elt_sommet* prec = nullptr;
    Elt_sommet* suiv = nullptr;
    bool possede;  // the cell created its vertex and destroys it
    Elt_sommet(int id, int sup, int taille) : som(new Sommet(id, sup, taille)), possede(true) {}
    explicit Elt_sommet(Sommet* som_) : som(som_), possede(false) {}
    ~Elt_sommet() {
        if (possede) delete som;
    }
};

// The next cell of a first-to-last walk: null after `last`.
template <class Elt, class List>
Elt* apres(const List* l, Elt* e) {
    return e == l->last ? nullptr : e->suiv;
}

// Appends at the end in constant time. The cell must be freshly made: its `suiv` is not reset
// here, and `first` and `last` are either both null or both set.
template <class List, class Elt>
void accroche(List* l, Elt* e) {
    if (l->first == nullptr) {
        l->first = l->last = e;
    } else {
        e->prec = l->last;
        l->last->suiv = e;
        l->last = e;
    }
}

template <class List>
void detruit_cellules(List* l) {
    auto* e = l->first;
    while (e != nullptr) {
        // The successor is read before the cell is freed. The list's own pointers are not cleared,
        // so this belongs in destructors, after which nobody walks the list again.
        auto* s = apres(l, e);
        delete e;
        e = s;
    }
}

struct List_sommets {
    int nb_sommets = 0;
    Elt_sommet* first = nullptr;
    Elt_sommet* last = nullptr;

    List_sommets() = default;
    // Keeps the input order and does not filter repeated identifiers: each one gets its own vertex
    // and counts in nb_sommets, but lookups by identifier return the first. A count of zero or
    // less gives an empty list.
    List_sommets(int* lis_som, int* lis_sup, int* lis_taille, int nb_som) {
        if (nb_som <= 0) return;
        first = last = new Elt_sommet(lis_som[0], lis_sup[0], lis_taille[0]);
        nb_sommets = 1;
        for (int i = 1; i < nb_som; ++i) ajout_sommet(lis_som[i], lis_sup[i], lis_taille[i]);
    }
    ~List_sommets() { detruit_cellules(this); }
    List_sommets(const List_sommets&) = delete;
    List_sommets& operator=(const List_sommets&) = delete;

    void ajout_sommet(int id, int sup, int taille) {
        accroche(this, new Elt_sommet(id, sup, taille));
        ++nb_sommets;
    }
    void ajout_sommet(Sommet* som) {
        accroche(this, new Elt_sommet(som));
        ++nb_sommets;
    }
    int nb_som_sous_reseau(int id_sr) const {
        int n = 0;
        for (Elt_sommet* e = first; e != nullptr; e = apres(this, e))
            if (e->som->id_sous_reseau == id_sr) ++n;
        return n;
    }
    Sommet* cherche_sommet(int id_c) const {
        for (Elt_sommet* e = first; e != nullptr; e = apres(this, e))
            if (e->som->id == id_c) return e->som;
        return nullptr;
    }
    bool appartient(int id_c) const { return cherche_sommet(id_c) != nullptr; }
    // Both conditions are tested on the same cell, so a repeated identifier whose first vertex
    // carries another label does not end the walk.
    bool appartient_sr(int id_c, int id_sr) const {
        for (Elt_sommet* e = first; e != nullptr; e = apres(this, e))
            if (e->som->id == id_c && e->som->id_sous_reseau == id_sr) return true;
        return false;
    }
};

// A link between two vertices of `list`, held by pointer and not owned. An unknown identifier
// leaves a null end, so callers make sure that both identifiers are present before building one.
struct Arete {
    Sommet* som1;
    Sommet* som2;
    double poids;
    Arete(int id_1, int id_2, double poids_, List_sommets* list)
        : som1(list->cherche_sommet(id_1)), som2(list->cherche_sommet(id_2)), poids(poids_) {}
};

// Unlike a vertex cell, a link cell owns its link in every case. Its destructor frees the link
// without touching the vertices at its ends.
struct Elt_arete {
    Arete* art;
    Elt_arete* prec = nullptr;
    Elt_arete* suiv = nullptr;
    explicit Elt_arete(Arete* a) : art(a) {}
    Elt_arete(int id_1, int id_2, double poids_, List_sommets* list)
        : art(new Arete(id_1, id_2, poids_, list)) {}
    ~Elt_arete() { delete art; }
};

struct List_aretes {
    int nb_aretes = 0;
    int nb_sous_graphe = 0;
    Elt_arete* first = nullptr;
    Elt_arete* last = nullptr;

    List_aretes() = default;
    List_aretes(int* lis_s1, int* lis_s2, double* lis_poi, int nb_ar, List_sommets* list) {
        ajout_liste(lis_s1, lis_s2, lis_poi, nb_ar, list);
    }
    ~List_aretes() { detruit_cellules(this); }
    List_aretes(const List_aretes&) = delete;
    List_aretes& operator=(const List_aretes&) = delete;

    // Appends, in index order, every link whose two ends are identifiers of `list`.
    void ajout_liste(int* lis_s1, int* lis_s2, double* lis_poi, int nb_ar, List_sommets* list) {
        for (int i = 0; i < nb_ar; ++i)
            if (list->appartient(lis_s1[i]) && list->appartient(lis_s2[i]))
                ajout_arete(lis_s1[i], lis_s2[i], lis_poi[i], list);
    }
    // Does no membership test and no check for repeats: a link given twice is stored twice and
    // later yields two neighbour entries at each end.
    void ajout_arete(int id_1, int id_2, double poids_, List_sommets* list) {
        accroche(this, new Elt_arete(id_1, id_2, poids_, list));
        ++nb_aretes;
    }
};

// ---------------------------------------------------------------------------------------------
// Point graph

struct Point_graphe {
    Sommet* som;
    // One borrowed entry per link end, in link order. Repeated links repeat the neighbour, and a
    // self-link enters the point twice in its own list, so nb_sommets is a number of link ends
    // rather than of distinct neighbours.
    List_sommets* list_voisins;
    // Used by two successive walks. In the exploration, 0 is not entered, 1 is entered and 2 means
    // that a loop was closed from here; the securing pass then resets it to mean "on the main loop
    // or already reached".
    int fait = 0;
    bool en_cours = false;  // entered by the exploration, which has not returned from it yet
    // 0 means on no loop. With param1 at 1, points whose sup is positive all start on loop 1,
    // before any link has closed a loop.
    int id_boucle;
    // Identifier of the first point met when leaving the main loop towards this one, shared by the
    // whole branch. It stays 0 for points of the main loop and for points the walk does not reach.
    int id_ar_rattach = 0;
    bool atteint = false;  // reached by the securing walk: part of the attachment
    // This and the two sums below accumulate from the main loop out to this point, itself
    // included. Points on the main loop keep 0.
    int nb_somm_secu = 0;
    Somme nb_somm_sup_secu = 0;
    Somme som_tail_secu = 0;
    // A point starts as its own predecessor. The root of the exploration keeps that value, which
    // is how an upward climb recognises the end of the path.
    Point_graphe* pt_prec_explo;

    Point_graphe(Sommet* som_, int param1)
        : som(som_), list_voisins(new List_sommets()),
          id_boucle(som_->sup > 0 && param1 == 1 ? 1 : 0), pt_prec_explo(this) {}
    ~Point_graphe() { delete list_voisins; }
    Point_graphe(const Point_graphe&) = delete;
    Point_graphe& operator=(const Point_graphe&) = delete;
};

struct Elt_pt_graphe {
    Point_graphe* pt_graphe;
    Elt_pt_graphe* prec = nullptr;
    Elt_pt_graphe* suiv = nullptr;
    Elt_pt_graphe(Sommet* som, int param1) : pt_graphe(new Point_graphe(som, param1)) {}
    ~Elt_pt_graphe() { delete pt_graphe; }
};

// The graph of one sub-network. It owns its points, borrows the vertices, and is built afresh
// after each added link, so the fields set by the exploration start from their initial values each
// time.
struct Graphe {
    const Decisions* dec;
    Mesures* mes;
    int nb_pt_graphe = 0;
    // Highest loop number handed out so far. Merging leaves gaps below it, so it bounds the
    // numbers in use but does not count the loops.
    int increm_boucle = 0;
    int nb_boucles = 0;
    // An index into the lis_boucl_ arrays, not a loop number; 0 means that no main loop was found.
    // lis_boucl_id translates the index into the number carried by the points.
    int num_boucle_principale = 0;
    int* lis_boucl_nb_points = nullptr;
    int* lis_boucl_id = nullptr;
    Somme* lis_boucl_nb_points_sup = nullptr;
    Somme* lis_boucl_somme_tailles = nullptr;
    Elt_pt_graphe* first = nullptr;
    Elt_pt_graphe* last = nullptr;

    // Keeps the links whose two ends carry label id_sr; with 0, before any labelling, that is
    // every link. Points are created in order of first appearance on the links, which fixes the
    // order of the exploration and of later tie-breaks. A vertex without a selected link gets no
    // point.
    Graphe(List_aretes* list_ar, int param1, int id_sr, const Decisions* d, Mesures* m)
        : dec(d), mes(m) {
        auto selectionne = [id_sr](const Arete* a) {
            return a->som1->id_sous_reseau == id_sr && a->som2->id_sous_reseau == id_sr;
        };
        Elt_arete* e = list_ar->first;
        while (e != nullptr && !selectionne(e->art)) e = apres(list_ar, e);
        if (e == nullptr) return;
        // The graph needs one point before the first ajout_arete, because cherche_pt_graphe
        // returns null on an empty graph and ajout_arete reads the result at once.
        ajout_pt_graphe(e->art->som1, param1);
        for (; e != nullptr; e = apres(list_ar, e))
            if (selectionne(e->art)) ajout_arete(e->art, param1);
    }
    ~Graphe() {
        detruit_cellules(this);
        libere_tableaux();
    }
    Graphe(const Graphe&) = delete;
    Graphe& operator=(const Graphe&) = delete;

    void libere_tableaux() {
        delete[] lis_boucl_nb_points;
        delete[] lis_boucl_id;
        delete[] lis_boucl_nb_points_sup;
        delete[] lis_boucl_somme_tailles;
        // Cleared so that determine_boucles can free and reallocate, and the destructor can run
        // afterwards, without a double delete.
        lis_boucl_nb_points = lis_boucl_id = nullptr;
        lis_boucl_nb_points_sup = lis_boucl_somme_tailles = nullptr;
    }

    Elt_pt_graphe* suivant(Elt_pt_graphe* e) const { return apres(this, e); }

    Point_graphe* ajout_pt_graphe(Sommet* som, int param1) {
        auto* e = new Elt_pt_graphe(som, param1);
        // Mirrors the starting id_boucle set by the Point_graphe constructor: number 1 is then
        // taken, and the first loop closed by a link gets 2.
        if (som->sup > 0 && param1 == 1) increm_boucle = 1;
        accroche(this, e);
        ++nb_pt_graphe;
        return e->pt_graphe;
    }

    // The first point whose vertex has identifier id_c; the last point when there is none.
    Point_graphe* cherche_pt_graphe(int id_c) const {
        // Since a miss returns the last point, callers must compare the identifier of the result
        // with the one they asked for. Only an empty graph gives null.
        Elt_pt_graphe* e = first;
        if (e == nullptr) return nullptr;
        while (e->pt_graphe->som->id != id_c && e != last) e = e->suiv;
        return e->pt_graphe;
    }

    // Records the link at both ends, creating points as needed. The second lookup comes after the
    // first insertion, so a self-link finds the point just made instead of creating a second one.
    void ajout_arete(Arete* ar, int param1) {
        Point_graphe* p1 = cherche_pt_graphe(ar->som1->id);
        if (p1->som->id != ar->som1->id) p1 = ajout_pt_graphe(ar->som1, param1);
        p1->list_voisins->ajout_sommet(ar->som2);
        Point_graphe* p2 = cherche_pt_graphe(ar->som2->id);
        if (p2->som->id != ar->som2->id) p2 = ajout_pt_graphe(ar->som2, param1);
        p2->list_voisins->ajout_sommet(ar->som1);
    }

    // -- connectivity

    int verif_connexite() {
        // Numbers the connected parts from 1 in order of their first point and returns how many
        // there are. It expects labels at 0 on entry, since a non-zero label also means "already
        // visited".
        int k = 1;
        for (Elt_pt_graphe* e = first; e != nullptr; e = suivant(e)) {
            if (e->pt_graphe->som->id_sous_reseau == 0) {
                connexite(e->pt_graphe, k);
                ++k;
            }
        }
        return k - 1;
    }

    // Depth-first flood of label i. The label is written before the neighbours are walked, which
    // is what stops the recursion on cycles; the depth can reach the number of points in the part.
    void connexite(Point_graphe* pt, int i) {
        pt->som->id_sous_reseau = i;
        const List_sommets* v = pt->list_voisins;
        for (Elt_sommet* c = v->first; c != nullptr; c = apres(v, c)) {
            Point_graphe* q = cherche_pt_graphe(c->som->id);
            if (q->som->id_sous_reseau == 0) {
                q->som->id_sous_reseau = i;
                connexite(q, i);
            }
        }
    }

    // -- loops

    void cherche_boucle() {
        // The exploration starts at the first point alone, so it covers what the selected links
        // join to that point.
        if (first != nullptr) cherche_boucle(first->pt_graphe);
    }

    // Depth-first walk that finds loops by meeting a point still open on the current path. With
    // links 1-2, 2-3, 3-1 it goes 1, 2, 3; at 3, neighbour 2 is the predecessor and is skipped,
    // while 1 is still open, so 1, 2 and 3 become one loop.
    void cherche_boucle(Point_graphe* pt) {
        pt->fait = 1;
        pt->en_cours = true;
        const List_sommets* v = pt->list_voisins;
        for (Elt_sommet* c = v->first; c != nullptr; c = apres(v, c)) {
            Point_graphe* pt_vois = cherche_pt_graphe(c->som->id);
            if (pt_vois->fait == 0) {
                // Must be set before the recursion: the closing test and the climb in
                // mise_a_jour_bouclage both read it.
                pt_vois->pt_prec_explo = pt;
                cherche_boucle(pt_vois);
            }
            // The neighbour may close a loop: with the sound rule when its exploration has not
            // returned yet (a self-link only while fait is 1), with the unmended one when its fait is 1.
            const bool ouvert = !dec->fermeture_sur_chemin ? pt_vois->fait == 1
                                : pt_vois == pt          ? pt_vois->fait == 1
                                                         : pt_vois->en_cours;
            // Both tests exclude the link that leads to or from a predecessor, seen from either
            // end. A second link between the same two points therefore closes no loop, and neither
            // does a self-link at the root, which is its own predecessor.
            if (ouvert && pt_vois->som->id != pt->pt_prec_explo->som->id &&
                pt->som->id != pt_vois->pt_prec_explo->som->id)
                mise_a_jour_bouclage(pt_vois, pt);
        }
        // From here on the point is off the current path, so an ancestor that sees it again
        // through the other end of the same link does not close the loop a second time.
        pt->en_cours = false;
    }

    // Records the loop closed by the link between pt2 (being explored) and pt1 (already entered).
    void mise_a_jour_bouclage(Point_graphe* pt1, Point_graphe* pt2) {
        // Loops that share a point become one. With triangles 1-2-3 and 3-4-5, the first gives
        // number 1; the second climbs 5, 4 and gives them 2, then finds 3 on loop 1 and renames
        // that whole loop to 2. Number 1 is left unused.
        const int n = ++increm_boucle;
        pt2->fait = 2;
        Point_graphe* p = pt2;
        // The second condition stops at the root, whose predecessor is itself, so the climb ends
        // even if pt1 is not met on the way.
        while (p != pt1 && p->pt_prec_explo != p) {
            if (p->id_boucle != 0 && p->id_boucle != n) double_boucle(p->id_boucle, n);
            p->id_boucle = n;
            p = p->pt_prec_explo;
        }
        // The climb stops short of pt1, so the point where the loop closes needs the same merge
        // and renaming here.
        if (pt1->id_boucle != 0 && pt1->id_boucle != n) double_boucle(pt1->id_boucle, n);
        pt1->id_boucle = n;
    }

    // Scans the whole graph because the loop being absorbed has points away from the path being
    // climbed.
    void double_boucle(int bouc1, int bouc2) {
        for (Elt_pt_graphe* e = first; e != nullptr; e = suivant(e))
            if (e->pt_graphe->id_boucle == bouc1) e->pt_graphe->id_boucle = bouc2;
    }

    void trier() {}

    // Turns the loop numbers into dense arrays indexed from 1, with index 0 for the points on no
    // loop. If numbers 0 and 2 are in use after a merge, index 1 describes loop 2 and nb_boucles
    // is 1. It has to run after the exploration.
    void determine_boucles() {
        // Without any loop, the first point with at least two neighbour entries serves as a
        // one-point loop, so that a tree has something to attach branches to: on the path 1-2-3 it
        // is point 2. A lone link between two points offers none, and nb_boucles stays 0.
        if (increm_boucle == 0) {
            trier();
            for (Elt_pt_graphe* e = first; e != nullptr; e = suivant(e)) {
                if (e->pt_graphe->list_voisins->nb_sommets > 1) {
                    e->pt_graphe->id_boucle = 1;
                    increm_boucle = 1;
                    break;
                }
            }
        }
        // The trailing parentheses zero the arrays, which the additions below rely on.
        int* nb = new int[increm_boucle + 1]();
        Somme* sup = new Somme[increm_boucle + 1]();
        Somme* tail = new Somme[increm_boucle + 1]();
        for (Elt_pt_graphe* e = first; e != nullptr; e = suivant(e)) {
            const Point_graphe* p = e->pt_graphe;
            nb[p->id_boucle] += 1;
            sup[p->id_boucle] += p->som->sup;
            tail[p->id_boucle] += p->som->taille;
        }
        nb_boucles = 0;
        for (int j = 1; j <= increm_boucle; ++j)
            if (nb[j] > 0) ++nb_boucles;
        libere_tableaux();
        lis_boucl_nb_points = new int[nb_boucles + 1];
        lis_boucl_id = new int[nb_boucles + 1];
        lis_boucl_nb_points_sup = new Somme[nb_boucles + 1];
        lis_boucl_somme_tailles = new Somme[nb_boucles + 1];
        lis_boucl_nb_points[0] = nb[0];
        lis_boucl_id[0] = 0;
        // Wrapping once after the full addition gives the same result as wrapping at each step.
        lis_boucl_nb_points_sup[0] = borne(dec, sup[0]);
        lis_boucl_somme_tailles[0] = borne(dec, tail[0]);
        int k = 1;
        for (int j = 1; j <= increm_boucle; ++j) {
            if (nb[j] > 0) {
                lis_boucl_nb_points[k] = nb[j];
                lis_boucl_id[k] = j;
                lis_boucl_nb_points_sup[k] = borne(dec, sup[j]);
                lis_boucl_somme_tailles[k] = borne(dec, tail[j]);
                ++k;
            }
        }
        delete[] nb;
        delete[] sup;
        delete[] tail;
    }

    // Picks the main loop by largest sum of sup, then largest sum of taille, then most points,
    // each criterion looking only at the loops kept by the one before. With sup sums 0 and 0 and
    // taille sums 5 and 3, the first criterion keeps both and the second selects index 1.
    void determine_boucle_principale() {
        determine_boucles();
        if (nb_boucles == 0) return;
        if (nb_boucles == 1) {
            num_boucle_principale = 1;
            return;
        }
        bool* reste = new bool[nb_boucles + 1];
        for (int k = 1; k <= nb_boucles; ++k) reste[k] = true;
        // One criterion: keep the loops that reach the maximum (starting at 0) of `valeur`. Returns
        // how many are kept.
        auto critere = [&](auto valeur) {
            // If the remaining values are all negative, the maximum stays 0, no loop equals it and
            // the count returned is 0; the caller then records that there is no main loop.
            Somme max = 0;
            for (int k = 1; k <= nb_boucles; ++k)
                if (reste[k] && valeur(k) > max) max = valeur(k);
            int n = 0;
            for (int k = 1; k <= nb_boucles; ++k) {
                if (reste[k] && valeur(k) == max) ++n;
                else reste[k] = false;
            }
            return n;
        };
        // Index of the first loop still kept. After a complete tie this is the lowest index, hence
        // the lowest loop number.
        auto seul = [&]() {
            for (int k = 1; k <= nb_boucles; ++k)
                if (reste[k]) return k;
            return 0;
        };
        int n = critere([&](int k) { return lis_boucl_nb_points_sup[k]; });
        if (n <= 1) {
            num_boucle_principale = n == 1 ? seul() : 0;
        } else {
            n = critere([&](int k) { return lis_boucl_somme_tailles[k]; });
            if (n <= 1) {
                num_boucle_principale = n == 1 ? seul() : 0;
            } else {
                n = critere([&](int k) { return static_cast<Somme>(lis_boucl_nb_points[k]); });
                if (n == 1) {
                    num_boucle_principale = seul();
                } else {
                    // Reached with at least two loops tied, since each has a positive number of
                    // points and one of them must reach the maximum. The option takes the first
                    // tied loop; without it, index 1 is used whatever the criteria kept.
                    num_boucle_principale = dec->premier_ex_aequo ? seul() : 1;
                    ++mes->boucles_ex_aequo;
                }
            }
        }
        delete[] reste;
    }

    // -- securing

    void analyse_pre_bouclage() {
        // Needs the exploration to have run, since it works from the loop numbers on the points.
        determine_boucle_principale();
        int* boucles_secu = new int[nb_boucles + 1];
        // With no main loop the points keep attachment 0 and atteint false, so all candidates look
        // as if they joined the same attachment and none becomes eligible.
        if (num_boucle_principale <= 0) {
            delete[] boucles_secu;
            return;
        }
        const int id_boucle_principale = lis_boucl_id[num_boucle_principale];
        // The whole main loop is marked before any branch is walked; otherwise a walk could enter
        // it through a point not yet marked and count it as part of a branch.
        for (Elt_pt_graphe* e = first; e != nullptr; e = suivant(e)) {
            Point_graphe* p = e->pt_graphe;
            p->id_ar_rattach = 0;
            p->atteint = false;
            p->fait = p->id_boucle == id_boucle_principale ? 1 : 0;
        }
        for (Elt_pt_graphe* e = first; e != nullptr; e = suivant(e)) {
            Point_graphe* p = e->pt_graphe;
            // Cleared once per main-loop point, so branches leaving the same point share the marks
            // of loops already counted.
            for (int k = 0; k <= nb_boucles; ++k) boucles_secu[k] = 0;
            if (p->list_voisins->nb_sommets >= 1 && p->id_boucle == id_boucle_principale) {
                const List_sommets* v = p->list_voisins;
                for (Elt_sommet* c = v->first; c != nullptr; c = apres(v, c)) {
                    Point_graphe* q = cherche_pt_graphe(c->som->id);
                    // The branch takes its identity from its first point off the main loop, and
                    // its sums start at zero.
                    if (q->fait == 0) analyse_pre_bouclage(q, q->som->id, 0, 0, 0, boucles_secu);
                }
            }
        }
        delete[] boucles_secu;
    }

    // Gives each point the totals gathered between the main loop and itself. The sums are passed
    // by value, so sibling branches do not add to each other. For a chain of tailles 2 then 5 off
    // the main loop, the first point gets 1 point and taille 2, the second 2 points and taille 7;
    // a loop of 3 points beyond it counts at once, giving 5 points to each of its members.
    void analyse_pre_bouclage(Point_graphe* pt, int id_arete_rattach, int nb_sommets_secu,
                              Somme nb_sommets_sup_secu, Somme som_tailles_secu, int* boucles_secu) {
        if (pt->id_boucle == 0) {
            nb_sommets_secu += 1;
            nb_sommets_sup_secu = borne(dec, nb_sommets_sup_secu + pt->som->sup);
            som_tailles_secu = borne(dec, som_tailles_secu + pt->som->taille);
        } else {
            int num_boucle = 0;
            // Converts the loop number on the point into its index in the arrays. Index 0 cannot
            // match, as this branch only runs for non-zero numbers.
            for (int k = 0; k <= nb_boucles; ++k) {
                if (lis_boucl_id[k] == pt->id_boucle) {
                    num_boucle = k;
                    break;
                }
            }
            // A loop counts as a whole at the first of its points entered. The other points
            // receive the sums that already contain it and add nothing.
            if (boucles_secu[num_boucle] == 0) {
                nb_sommets_secu += lis_boucl_nb_points[num_boucle];
                nb_sommets_sup_secu = borne(dec, nb_sommets_sup_secu + lis_boucl_nb_points_sup[num_boucle]);
                som_tailles_secu = borne(dec, som_tailles_secu + lis_boucl_somme_tailles[num_boucle]);
                boucles_secu[num_boucle] = 1;
            }
        }
        pt->fait = 1;
        pt->atteint = true;
        pt->id_ar_rattach = id_arete_rattach;
        pt->nb_somm_secu = nb_sommets_secu;
        pt->nb_somm_sup_secu = nb_sommets_sup_secu;
        pt->som_tail_secu = som_tailles_secu;
        const List_sommets* v = pt->list_voisins;
        for (Elt_sommet* c = v->first; c != nullptr; c = apres(v, c)) {
            Point_graphe* q = cherche_pt_graphe(c->som->id);
            if (q->fait == 0)
                analyse_pre_bouclage(q, id_arete_rattach, nb_sommets_secu, nb_sommets_sup_secu,
                                     som_tailles_secu, boucles_secu);
        }
    }

    // One list is enough, because ajout_arete records each link at both ends. Vertices are
    // compared by identifier.
    bool voisins(const Point_graphe* pt1, const Point_graphe* pt2) const {
        const List_sommets* v = pt1->list_voisins;
        for (Elt_sommet* c = v->first; c != nullptr; c = apres(v, c))
            if (c->som->id == pt2->som->id) return true;
        return false;
    }

    // -- stop test

    bool continue_bouclage(const int* param_bouclage) const {
        // True while every active stop scenario is still under its threshold; inactive ones stay
        // true, so with none active only the supply of candidates ends the work. A point counts as
        // secured when it is on any loop, not just the main one, and only points having a current
        // link are counted.
        int nb_pt = 0, nb_pt_sup = 0, nb_pt_taill = 0;
        int nb_pt_secu = 0, nb_pt_secu_sup = 0, nb_pt_secu_taill = 0;
        Somme somm_taill = 0, somm_taill_secu = 0;
        for (Elt_pt_graphe* e = first; e != nullptr; e = suivant(e)) {
            const Point_graphe* p = e->pt_graphe;
            const bool sup1 = p->som->sup == 1;
            const bool grand = p->som->taille >= param_bouclage[NETSTAGE2_LARGE_SIZE];
            ++nb_pt;
            somm_taill += p->som->taille;
            if (sup1) ++nb_pt_sup;
            if (grand) ++nb_pt_taill;
            if (p->id_boucle != 0) {
                ++nb_pt_secu;
                somm_taill_secu += p->som->taille;
                if (sup1) ++nb_pt_secu_sup;
                if (grand) ++nb_pt_secu_taill;
            }
        }
        somm_taill = borne(dec, somm_taill);
        somm_taill_secu = borne(dec, somm_taill_secu);
        // The comparison is strict, so reaching the threshold stops: 3 secured points out of 5
        // against 60 gives 0.6 < 0.6, which is false. An empty category gives 0/0, a NaN, and the
        // comparison is false as well, so that scenario also stops.
        auto sous_seuil = [](double part, int seuil) { return part < seuil / 100.0; };
        bool scena1 = true, scena2 = true, scena3 = true, scena4 = true;
        if (param_bouclage[NETSTAGE2_STOP_POINTS] == 1)
            scena1 = sous_seuil(static_cast<double>(nb_pt_secu) / static_cast<double>(nb_pt),
                                param_bouclage[NETSTAGE2_STOP_POINTS_PCT]);
        if (param_bouclage[NETSTAGE2_STOP_SUP] == 1)
            scena2 = sous_seuil(static_cast<double>(nb_pt_secu_sup) / static_cast<double>(nb_pt_sup),
                                param_bouclage[NETSTAGE2_STOP_SUP_PCT]);
        if (param_bouclage[NETSTAGE2_STOP_LARGE] == 1)
            scena3 = sous_seuil(static_cast<double>(nb_pt_secu_taill) / static_cast<double>(nb_pt_taill),
                                param_bouclage[NETSTAGE2_STOP_LARGE_PCT]);
        if (param_bouclage[NETSTAGE2_STOP_TAILLE] == 1)
            scena4 = sous_seuil(static_cast<double>(somm_taill_secu) / static_cast<double>(somm_taill),
                                param_bouclage[NETSTAGE2_STOP_TAILLE_PCT]);
        return scena1 && scena2 && scena3 && scena4;
    }
};

// ---------------------------------------------------------------------------------------------
// Candidate links

struct Arete_bis {
    // Both ends point into one particular graph, so candidates must be discarded and rebuilt
    // together with it.
    Point_graphe* pt1;
    Point_graphe* pt2;
    double poids;
    // 1 marks a candidate that may be added. It starts at 0 and is only raised by
    // mise_a_jour_bouclage.
    int ok = 0;
    Somme nb_somm_secu = 0;
    Somme nb_somm_sup_secu = 0;
    Somme som_tail_secu = 0;
    double truc = 0.0;
    bool extremite_absente;  // an end has no point of its own in the graph

    // The lookup falls back on the last point when an identifier has none, so the identifiers are
    // compared again to detect the substitution.
    Arete_bis(int pt_id1, int pt_id2, double poi, Graphe* graph)
        : pt1(graph->cherche_pt_graphe(pt_id1)), pt2(graph->cherche_pt_graphe(pt_id2)), poids(poi),
          extremite_absente(pt1 == nullptr || pt2 == nullptr || pt1->som->id != pt_id1 ||
                            pt2->som->id != pt_id2) {}
};

struct Elt_arete_bis {
    Arete_bis* art_bis;
    Elt_arete_bis* prec = nullptr;
    Elt_arete_bis* suiv = nullptr;
    Elt_arete_bis(int pt_id1, int pt_id2, double poi, Graphe* graph)
        : art_bis(new Arete_bis(pt_id1, pt_id2, poi, graph)) {}
    ~Elt_arete_bis() { delete art_bis; }
};

struct List_aretes_bis {
    const Decisions* dec;
    Mesures* mes;
    int nb_aretes_bis = 0;
    Elt_arete_bis* first = nullptr;
    Elt_arete_bis* last = nullptr;

    List_aretes_bis(int* lis_pt_id1, int* lis_pt_id2, double* lis_poi, int nb_art_bis,
                    List_sommets* list_somm, Graphe* graph, int id_sr, const Decisions* d, Mesures* m)
        : dec(d), mes(m) {
        // Keeps the candidates with both ends in this sub-network, in index order. That order
        // matters, because the sort preserves it among equal scores.
        for (int i = 0; i < nb_art_bis; ++i)
            if (list_somm->appartient_sr(lis_pt_id1[i], id_sr) && list_somm->appartient_sr(lis_pt_id2[i], id_sr))
                ajout_arete(lis_pt_id1[i], lis_pt_id2[i], lis_poi[i], graph);
    }
    ~List_aretes_bis() { detruit_cellules(this); }
    List_aretes_bis(const List_aretes_bis&) = delete;
    List_aretes_bis& operator=(const List_aretes_bis&) = delete;

    void ajout_arete(int pt_id1, int pt_id2, double poi, Graphe* graph) {
        auto* e = new Elt_arete_bis(pt_id1, pt_id2, poi, graph);
        accroche(this, e);
        ++nb_aretes_bis;
        if (e->art_bis->extremite_absente) ++mes->extremites_absentes;
    }

    // Two points on the main loop, or two in the same branch, share their attachment. The
    // identifier alone cannot separate a main-loop point from a branch whose first point has
    // identifier 0; comparing `atteint` does when that option is on.
    bool meme_rattachement(const Point_graphe* a, const Point_graphe* b) const {
        if (dec->rattachement_atteint && a->atteint != b->atteint) return false;
        return a->id_ar_rattach == b->id_ar_rattach;
    }

    void mise_a_jour_bouclage(Graphe* graph) {
        for (Elt_arete_bis* e = first; e != nullptr; e = apres(this, e)) {
            Arete_bis* a = e->art_bis;
            // A link within one attachment brings nothing new onto the main loop, so it is ruled
            // out. Ends that are already neighbours fall through both tests and keep the ok of 0
            // they were built with.
            if ((dec->extremite_absente && a->extremite_absente) || meme_rattachement(a->pt1, a->pt2)) {
                a->ok = 0;
                a->nb_somm_secu = a->nb_somm_sup_secu = a->som_tail_secu = 0;
            } else if (!graph->voisins(a->pt1, a->pt2)) {
                a->ok = 1;
                // The gain adds what hangs on each end. From a branch end worth 3 points to the
                // main loop, which counts 0, it is 3; between branch ends worth 3 and 2 it is 5.
                a->nb_somm_secu = static_cast<Somme>(a->pt1->nb_somm_secu) + a->pt2->nb_somm_secu;
                a->nb_somm_sup_secu = borne(dec, a->pt1->nb_somm_sup_secu + a->pt2->nb_somm_sup_secu);
                a->som_tail_secu = borne(dec, a->pt1->som_tail_secu + a->pt2->som_tail_secu);
            }
        }
    }

    void calcule_truc(const int* list_param_bouclage) {
        for (Elt_arete_bis* e = first; e != nullptr; e = apres(this, e)) {
            Arete_bis* a = e->art_bis;
            // A value of 1 scores by number of points, anything else by sum of tailles.
            const Somme gain = list_param_bouclage[NETSTAGE2_SCORE_POINTS] == 1 ? a->nb_somm_secu : a->som_tail_secu;
            a->truc = static_cast<double>(gain);
            // With taille gain 7 and weight 2.0 the score is 3.5. A zero weight gives an infinity,
            // or a NaN when the gain is 0 too; NaN scores are counted just below.
            if (list_param_bouclage[NETSTAGE2_PER_WEIGHT] != 0) a->truc = static_cast<double>(gain) / a->poids;
            if (std::isnan(a->truc)) ++mes->scores_nan;
        }
    }

    // The order of the sort: NaN below every number; otherwise the plain order of doubles.
    bool plus_grand(double x, double y) const {
        // With the option on, NaN sorts to the front, away from the end where the best candidate
        // is taken. With it off, any comparison involving NaN is false, so a NaN is not exchanged
        // with its neighbours.
        if (dec->nan_en_bas) {
            if (std::isnan(x)) return false;
            if (std::isnan(y)) return true;
        }
        return x > y;
    }

    // Exchanges the neighbouring cells a and b (a just before b) by relinking them.
    void echange(Elt_arete_bis* a, Elt_arete_bis* b) {
        Elt_arete_bis* p = a->prec;
        Elt_arete_bis* s = b->suiv;
        if (p != nullptr) p->suiv = b;
        else first = b;
        if (s != nullptr) s->prec = a;
        else last = a;
        b->prec = p;
        b->suiv = a;
        a->prec = b;
        a->suiv = s;
    }

    // Bubble sort into ascending order, so the best candidate is at the back. Only a strict excess
    // causes an exchange, hence equal scores keep their input order and the later one ends up
    // nearer the back. Scores 3, 1, 2 become 1, 3, 2 then 1, 2, 3 in one pass, and a second pass
    // without an exchange ends the sort.
    void trier(const int* list_param_bouclage) {
        calcule_truc(list_param_bouclage);
        if (nb_aretes_bis < 2) return;
        if (nb_aretes_bis == 2) {
            if (plus_grand(first->art_bis->truc, last->art_bis->truc)) echange(first, last);
            return;
        }
        bool echange_fait = true;
        while (echange_fait) {
            echange_fait = false;
            Elt_arete_bis* c = first;
            // `last` is read again each time: when c is exchanged with the final cell, echange
            // makes c the new `last` and the pass ends.
            while (c != last) {
                Elt_arete_bis* d = c->suiv;
                if (plus_grand(c->art_bis->truc, d->art_bis->truc)) {
                    echange(c, d);  // c moves one place back; the pass goes on with it
                    echange_fait = true;
                } else {
                    c = d;
                }
            }
        }
    }

    // Must be true before the caller walks back from `last` looking for an eligible candidate, as
    // that walk has no other end condition.
    bool reste_aretes_disp() const {
        if (nb_aretes_bis == 0) return false;
        int n = 0;
        for (Elt_arete_bis* e = first; e != nullptr; e = apres(this, e))
            if (e->art_bis->ok == 1) ++n;
        return n > 0;
    }
};

}  // namespace

// Labels the sub-networks, then in each one adds the best eligible candidate and repeats the whole
// analysis until a stop condition holds. An added link makes its ends neighbours, so the same
// candidate is not eligible again and the additions cannot exceed nb_ar_disp. The output arrays
// need that much room; no count is returned, and entries past the last added link are left
// untouched.
void Bouclage_avec(const Decisions& decisions, int* tab_som_id, int* tab_som_sup, int* tab_som_tail,
                   int* tab_ar_graph_cours_id1, int* tab_ar_graph_cours_id2,
                   double* tab_ar_graph_cours_poi, int* tab_ar_disp_id1, int* tab_ar_disp_id2,
                   double* tab_ar_disp_poi, int* tab_ar_sortie_id1, int* tab_ar_sortie_id2,
                   double* tab_ar_sortie_poi, int* tab_param_bouclage, int nb_som,
                   int nb_ar_graph_cours, int nb_ar_disp, Mesures* mesures) {
    const Decisions* dec = &decisions;
    // Stands in when the caller passes no counters, so the code can increment without testing for
    // null.
    Mesures poubelle;
    Mesures* mes = mesures != nullptr ? mesures : &poubelle;
    auto* liste_som = new List_sommets(tab_som_id, tab_som_sup, tab_som_tail, nb_som);
    auto* liste_ar_graph_cours = new List_aretes(tab_ar_graph_cours_id1, tab_ar_graph_cours_id2,
                                                 tab_ar_graph_cours_poi, nb_ar_graph_cours, liste_som);
    auto* liste_ar_sortie = new List_aretes();

    if (liste_som->nb_sommets > 2 && liste_ar_graph_cours->nb_aretes >= 1) {
        // Connectivity is judged on available and current links together, so parts that only a
        // candidate can join belong to the same sub-network. Available links come first, which
        // also decides the numbering.
        auto* liste_tmp_ar_disp = new List_aretes(tab_ar_disp_id1, tab_ar_disp_id2, tab_ar_disp_poi,
                                                  nb_ar_disp, liste_som);
        liste_tmp_ar_disp->ajout_liste(tab_ar_graph_cours_id1, tab_ar_graph_cours_id2,
                                       tab_ar_graph_cours_poi, nb_ar_graph_cours, liste_som);
        auto* graph_tmp = new Graphe(liste_tmp_ar_disp, 0, 0, dec, mes);
        const int nb_sous_reseaux = graph_tmp->verif_connexite();
        // The graph and its links can go: the labels stay in the vertices of liste_som.
        delete graph_tmp;
        delete liste_tmp_ar_disp;

        for (int id_sr = 1; id_sr <= nb_sous_reseaux; ++id_sr) {
            if (liste_som->nb_som_sous_reseau(id_sr) <= 2) continue;
            Graphe* graph_pre_bouclage = nullptr;
            List_aretes_bis* liste_ar_disp = nullptr;
            // The order is fixed: the candidates look up their ends in a finished graph, then the
            // exploration finds the loops, then the securing pass fills the attachments and sums
            // that the candidates read later.
            auto construit = [&]() {
                graph_pre_bouclage = new Graphe(liste_ar_graph_cours, tab_param_bouclage[NETSTAGE2_SUP_ON_ONE_LOOP], id_sr, dec, mes);
                liste_ar_disp = new List_aretes_bis(tab_ar_disp_id1, tab_ar_disp_id2, tab_ar_disp_poi,
                                                    nb_ar_disp, liste_som, graph_pre_bouclage, id_sr, dec, mes);
                graph_pre_bouclage->cherche_boucle();
                graph_pre_bouclage->analyse_pre_bouclage();
            };
            construit();
            // A sub-network held together by available links only has no point to start from.
            if (graph_pre_bouclage->nb_pt_graphe == 0) {
                ++mes->sous_reseaux_sans_point;
                delete liste_ar_disp;
                delete graph_pre_bouclage;
                continue;
            }
            // Without candidates in this sub-network the loop below is not entered.
            int test = liste_ar_disp->nb_aretes_bis == 0 ? 1 : 0;
            while (graph_pre_bouclage->continue_bouclage(tab_param_bouclage) && test == 0) {
                liste_ar_disp->mise_a_jour_bouclage(graph_pre_bouclage);
                liste_ar_disp->trier(tab_param_bouclage);
                if (!liste_ar_disp->reste_aretes_disp()) {
                    test = 1;
                    break;
                }
                // The scores ascend, so the first eligible cell met from the back has the highest
                // score and, on a tie, comes latest in the input. Ineligible cells have to be
                // skipped because they remain in the sorted list.
                Elt_arete_bis* e = liste_ar_disp->last;
                while (e->art_bis->ok != 1) e = e->prec;
                const Arete_bis* ar_b = e->art_bis;
                ++mes->iterations;
                // Only measures: counts an iteration once when another eligible candidate has the
                // same score. The choice is already made and does not change.
                for (Elt_arete_bis* f = liste_ar_disp->first; f != nullptr; f = apres(liste_ar_disp, f))
                    if (f != e && f->art_bis->ok == 1 && f->art_bis->truc == ar_b->truc) {
                        ++mes->meilleur_ex_aequo;
                        break;
                    }
                // Copied out before the deletions below, which destroy the candidate and the
                // points it refers to.
                const int id1 = ar_b->pt1->som->id;
                const int id2 = ar_b->pt2->som->id;
                const double poids = ar_b->poids;
                // Added at the end of the current links, so the points of the rebuilt graph keep
                // their order. The second list collects the output across all sub-networks.
                liste_ar_graph_cours->ajout_arete(id1, id2, poids, liste_som);
                liste_ar_sortie->ajout_arete(id1, id2, poids, liste_som);
                delete liste_ar_disp;
                delete graph_pre_bouclage;
                construit();
            }
            delete liste_ar_disp;
            delete graph_pre_bouclage;
        }

        int j = 0;
        for (Elt_arete* e = liste_ar_sortie->first; e != nullptr; e = apres(liste_ar_sortie, e), ++j) {
            tab_ar_sortie_id1[j] = e->art->som1->id;
            tab_ar_sortie_id2[j] = e->art->som2->id;
            tab_ar_sortie_poi[j] = e->art->poids;
        }
    }

    // The vertices may go before the current links, since destroying a link does not read the
    // vertices at its ends.
    delete liste_ar_sortie;
    delete liste_som;
    delete liste_ar_graph_cours;
}

// Runs the exploration alone and returns, for each vertex in order of first appearance, its raw
// loop number: 0 on no loop, with gaps left by merges. A tree gives all zeros, because the
// one-point loop of determine_boucles is not applied here. No links gives an empty result.
std::vector<int> boucles_explorees(const std::vector<std::pair<int, int>>& liens,
                                   const Decisions& decisions) {
    // The vertices in order of first appearance on the links.
    List_sommets som;
    for (const auto& [a, b] : liens)
        for (int id : {a, b})
            if (!som.appartient(id)) som.ajout_sommet(id, 0, 0);
    List_aretes ar;
    for (const auto& [a, b] : liens) ar.ajout_arete(a, b, 1.0, &som);
    Mesures m;
    // Label 0 selects every link, as no vertex has been labelled; param1 at 0 leaves all points
    // off any loop at the start.
    Graphe g(&ar, 0, 0, &decisions, &m);
    g.cherche_boucle();
    std::vector<int> boucles;
    for (Elt_pt_graphe* e = g.first; e != nullptr; e = g.suivant(e)) boucles.push_back(e->pt_graphe->id_boucle);
    return boucles;
}

// The entry point without options: the same computation under a default-constructed Decisions.
void Bouclage(int* tab_som_id, int* tab_som_sup, int* tab_som_tail, int* tab_ar_graph_cours_id1,
              int* tab_ar_graph_cours_id2, double* tab_ar_graph_cours_poi, int* tab_ar_disp_id1,
              int* tab_ar_disp_id2, double* tab_ar_disp_poi, int* tab_ar_sortie_id1,
              int* tab_ar_sortie_id2, double* tab_ar_sortie_poi, int* tab_param_bouclage, int nb_som,
              int nb_ar_graph_cours, int nb_ar_disp) {
    Bouclage_avec(Decisions{}, tab_som_id, tab_som_sup, tab_som_tail, tab_ar_graph_cours_id1,
                  tab_ar_graph_cours_id2, tab_ar_graph_cours_poi, tab_ar_disp_id1, tab_ar_disp_id2,
                  tab_ar_disp_poi, tab_ar_sortie_id1, tab_ar_sortie_id2, tab_ar_sortie_poi,
                  tab_param_bouclage, nb_som, nb_ar_graph_cours, nb_ar_disp);
}

}  // namespace ref2
