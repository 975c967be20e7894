// dlldijkstra.cpp -- the entry point Dijkstra.
#include <netstage/netstage3.h>

#include "annexe.h"
#include "routage.h"

using netstage3::List_aretes;
using netstage3::List_sommets;
using netstage3::Routage;

// Routes each demand pair over the given links and writes the union of the path links to the
// result arrays, as vertex identifiers and cost. Demands run in input order on shared lists, since
// the vertex order one search leaves carries into the next. The result arrays must have room for
// every link kept.
NETSTAGE_ENTRY(void) Dijkstra(int* lis_ar1, int* lis_ar2, double* poids, int* lis_som, int* lis_res1,
                              int* lis_res2, double* lis_respoi, int* lis_sup1, int* lis_sup2,
                              int nb_som, int nb_are, int nb_ar_sup) {
    List_sommets liste_s(lis_som, nb_som);
    {
        // Nothing to route: the links need not be read.
        List_aretes liste_a_sup(lis_sup1, lis_sup2, nb_ar_sup, liste_s);
        if (liste_a_sup.donne_nb_aretes() == 0) return;
    }
    // Outlives the block below because Routage appends to it by reference.
    List_aretes liste_sortie;
    {
        List_aretes liste_a(lis_ar1, lis_ar2, poids, nb_are, liste_s);
        liste_a.renumerote(liste_s);
        List_aretes liste_a_sup(lis_sup1, lis_sup2, nb_ar_sup, liste_s);
        // Built once liste_a is filled, as its written marks are sized from it; they last across
        // demands, so a link two paths share in one direction is appended once.
        Routage routage(liste_s, liste_a, liste_sortie);
        for (std::size_t k = 0; k < liste_a_sup.taille(); ++k)
            routage.route(liste_a_sup.arete(static_cast<int>(k)));
    }
    liste_sortie.trier_id(liste_s);
    for (std::size_t i = 0; i < liste_sortie.taille(); ++i) {
        const netstage3::Arete& a = liste_sortie.arete(static_cast<int>(i));
        // Links hold positions in liste_s, not identifiers.
        lis_res1[i] = liste_s[a.som1].id;
        lis_res2[i] = liste_s[a.som2].id;
        lis_respoi[i] = a.poids;
    }
}
