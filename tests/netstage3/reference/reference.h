// reference.h -- the plain model of demand routing: linked lists walked from the head, the vertex
// list re-sorted by bubble sort before every choice, the working link list rebuilt for every demand.
//
// Test-only oracle for the library's rows and for the order its vertex list carries between demands.
// It shares no code with the library. Lookups by identifier return the first vertex in the host's
// order (not in the current, sorted order); `rang_hote` records that order.
#ifndef NETSTAGE3_REFERENCE_H
#define NETSTAGE3_REFERENCE_H

#include <vector>

namespace ref3 {

struct Sommet {
    int id;
    double dist;
    double poids;
    bool fait;
    Sommet* predec;
    int rang_hote;  // position in the host's array

    Sommet(int id_, int rang);
};

struct Elt_sommet {
    Sommet* som;
    Elt_sommet* prec;
    Elt_sommet* suiv;

    Elt_sommet(int id_, int rang);
    ~Elt_sommet();
};

struct List_sommets {
    int nb_sommets;
    Elt_sommet* first;
    Elt_sommet* last;

    List_sommets(const int* lis_som, int nb_som);
    ~List_sommets();
    void ajout_sommet(int id_);
    int donne_nb_sommets() const { return nb_sommets; }
    Sommet* cherche_sommet(int id_c);
    bool appartient(int id_c);

    void init_dijkstra(Sommet* dep);
    void trier_dist();
    Sommet* cherche_min_dist();

    // Host positions of the vertices, first to last.
    std::vector<int> ordre() const;
};

struct Arete {
    Sommet* som1;
    Sommet* som2;
    double poids;

    Arete(int id_1, int id_2, double poids_, List_sommets* list);
};

struct Elt_arete {
    Arete* art;
    Elt_arete* prec;
    Elt_arete* suiv;

    explicit Elt_arete(Arete* a);
    Elt_arete(int id_1, int id_2, double poids_, List_sommets* list);
    ~Elt_arete();
};

struct List_aretes {
    int nb_aretes;
    Elt_arete* first;
    Elt_arete* last;

    List_aretes();
    explicit List_aretes(Arete* ar);
    // Links with costs; a link whose cost is not finite is left out.
    List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                List_sommets* list);
    // Demand pairs, cost 0.0.
    List_aretes(const int* lis_s1, const int* lis_s2, int nb_ar, List_sommets* list);
    ~List_aretes();

    void ajout_arete(int id_1, int id_2, double poids_, List_sommets* list);
    void ajout_arete(Arete* ar);
    int donne_nb_aretes() const { return nb_aretes; }
    void trier();
    Arete* donne_first();

    Arete* donne_arete(Sommet* som);
    void init_dijkstra(Sommet* dep, List_sommets* list_s);
    void update(Sommet* som, List_sommets* list_s);
    void trier_id();
};

// The entry point. Returns the number of rows written. When `ordres` is given, the vertex order
// (host positions) after each kept demand pair is appended to it.
int Dijkstra(int* lis_ar1, int* lis_ar2, double* poids, int* lis_som, int* lis_res1, int* lis_res2,
             double* lis_respoi, int* lis_sup1, int* lis_sup2, int nb_som, int nb_are,
             int nb_ar_sup, std::vector<std::vector<int>>* ordres = nullptr);

}  // namespace ref3

#endif  // NETSTAGE3_REFERENCE_H
