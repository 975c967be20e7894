// dlldijkstra.cpp -- the entry point Dijkstra.
#include <netstage/netstage3.h>

#include "annexe.h"
#include "parallele.h"

#include <cstddef>

namespace netstage3 {

// Works on positions in liste_s throughout and turns them back into identifiers only when the rows
// are written out at the end.
void dijkstra(int* lis_ar1, int* lis_ar2, double* poids, int* lis_som, int* lis_res1, int* lis_res2,
              double* lis_respoi, int* lis_sup1, int* lis_sup2, int nb_som, int nb_are, int nb_ar_sup,
              const Parallelisme& p, const Suivi* suivi) {
    List_sommets liste_s(lis_som, nb_som);
    {
        // Nothing to route: the links need not be read.
        List_aretes liste_a_sup(lis_sup1, lis_sup2, nb_ar_sup, liste_s);
        // On this return the three result arrays keep whatever the caller had in them.
        if (liste_a_sup.donne_nb_aretes() == 0) return;
    }
    List_aretes liste_sortie;
    {
        List_aretes liste_a(lis_ar1, lis_ar2, poids, nb_are, liste_s);
        liste_a.renumerote(liste_s);
        // Built only after renumerote, because an Arete stores vertex positions: pairs looked up
        // under the earlier numbering would now name other vertices.
        List_aretes liste_a_sup(lis_sup1, lis_sup2, nb_ar_sup, liste_s);
        route_tout(liste_s, liste_a, liste_a_sup, liste_sortie, p, suivi);
    }
    // Pairs are directed here: rows (3,5) and (5,3) both stay, while a second (3,5) is dropped.
    liste_sortie.trier_id(liste_s);
    // Entries from taille() on are left untouched, and no row count is returned.
    for (std::size_t i = 0; i < liste_sortie.taille(); ++i) {
        const Arete& a = liste_sortie.arete(static_cast<int>(i));
        lis_res1[i] = liste_s[a.som1].id;
        lis_res2[i] = liste_s[a.som2].id;
        lis_respoi[i] = a.poids;
    }
}

}  // namespace netstage3

NETSTAGE_ENTRY(void) Dijkstra(int* lis_ar1, int* lis_ar2, double* poids, int* lis_som, int* lis_res1,
                              int* lis_res2, double* lis_respoi, int* lis_sup1, int* lis_sup2,
                              int nb_som, int nb_are, int nb_ar_sup) {
    netstage3::dijkstra(lis_ar1, lis_ar2, poids, lis_som, lis_res1, lis_res2, lis_respoi, lis_sup1,
                        lis_sup2, nb_som, nb_are, nb_ar_sup, netstage3::Parallelisme{});
}
