// reference.h -- test-only model of the spanning-tree entry points, built the slow, plain way.
//
// Doubly linked cells walked from head to tail, identifier lookup by walking (first match wins),
// a bubble sort that relinks cells and exchanges neighbours only on a strictly greater cost, and a
// merge that walks the whole vertex list relabelling the absorbed component. Every step costs what
// it looks like it costs, which is the point: the fast library must give the same rows.
//
// The model shares no code with the library. It is quadratic; keep its inputs to a few thousand
// links.
#ifndef NETSTAGE1_REFERENCE_H
#define NETSTAGE1_REFERENCE_H

namespace ref1 {

struct Sommet {
    Sommet(int id_, int per_) : id(id_), pere(per_) {}
    int id;
    int pere;
};

struct Elt_sommet {
    Elt_sommet(int id_, int per_) : som(new Sommet(id_, per_)) {}
    ~Elt_sommet() { delete som; }
    Elt_sommet(const Elt_sommet&) = delete;
    Elt_sommet& operator=(const Elt_sommet&) = delete;

    Sommet* som;
    Elt_sommet* prec = nullptr;
    Elt_sommet* suiv = nullptr;
};

struct List_sommets {
    List_sommets(const int* lis_som, const int* lis_per, int nb_som);
    List_sommets(const int* lis_som, int nb_som);
    ~List_sommets();
    List_sommets(const List_sommets&) = delete;
    List_sommets& operator=(const List_sommets&) = delete;

    void ajout_sommet(int id_, int per_);
    int donne_nb_sommets() const { return nb_sommets; }
    Sommet* cherche_sommet(int id_c) const;
    bool appartient(int id_c) const;

    int nb_sommets = 0;
    Elt_sommet* first = nullptr;
    Elt_sommet* last = nullptr;
};

struct Arete {
    Arete(int id_1, int id_2, double poids_, const List_sommets* list)
        : som1(list->cherche_sommet(id_1)), som2(list->cherche_sommet(id_2)), poids(poids_) {}
    bool meme_pere() const { return som1->pere == som2->pere; }

    Sommet* som1;
    Sommet* som2;
    double poids;
};

struct Elt_arete {
    explicit Elt_arete(Arete* a) : art(a) {}
    Elt_arete(int id_1, int id_2, double poids_, const List_sommets* list)
        : art(new Arete(id_1, id_2, poids_, list)) {}
    ~Elt_arete() { delete art; }
    Elt_arete(const Elt_arete&) = delete;
    Elt_arete& operator=(const Elt_arete&) = delete;

    Arete* art;
    Elt_arete* prec = nullptr;
    Elt_arete* suiv = nullptr;
};

class List_aretes {
public:
    // Keeps link i when both its ends are identifiers of `list`. With ecarte_nan, a link whose
    // cost is NaN is dropped as well (it cannot be ranked). A null lis_poi gives costs of 0.0.
    List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                const List_sommets* list, bool ecarte_nan);
    // Merges the components of ar's ends, then holds ar as its only link.
    List_aretes(Arete* ar, List_sommets* list);
    ~List_aretes();
    List_aretes(const List_aretes&) = delete;
    List_aretes& operator=(const List_aretes&) = delete;

    void ajout_arete(int id_1, int id_2, double poids_, const List_sommets* list);
    // Appends ar and merges its components when its ends carry different labels; destroys it
    // otherwise.
    void ajout_arete(Arete* ar, List_sommets* list);
    int donne_nb_aretes() const { return nb_aretes; }
    void trier();
    Arete* donne_first();
    void arete_pre_kruskal(List_sommets* list);

    Elt_arete* first = nullptr;
    Elt_arete* last = nullptr;

private:
    void ajout_cellule(Elt_arete* e);
    // Exchanges the neighbouring cells e and e->suiv.
    void echange(Elt_arete* e);

    int nb_aretes = 0;
};

// Relabels every vertex of the absorbed component: the larger of the two labels wins.
void fusion(const Arete* ar, List_sommets* list);

void Kruskal(int* lis_som, int* lis_per, int* res1, int* res2, double* respoi, int* som1,
             int* som2, double* poids, int nb_som, int nb_are);
void PreKruskal(int* lis_som, int* lis_per, int* som1, int* som2, double* poids, int nb_som,
                int nb_are);

}  // namespace ref1

#endif  // NETSTAGE1_REFERENCE_H
