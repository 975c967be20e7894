// dllkruskal.cpp -- the entry points Kruskal and PreKruskal.
#include <netstage/netstage1.h>

#include "annexe.h"

using netstage1::Arete;
using netstage1::List_aretes;
using netstage1::List_sommets;

// Vertices given equal lis_per labels start in one component, so a link between them is not
// chosen.
NETSTAGE_ENTRY(void) Kruskal(int* lis_som, int* lis_per, int* res1, int* res2, double* respoi,
                             int* som1, int* som2, double* poids, int nb_som, int nb_are) {
    List_sommets liste_s(lis_som, lis_per, nb_som);
    List_aretes liste_a(som1, som2, poids, nb_are, liste_s);
    liste_a.trier();
    // A tree over nb_som vertices has at most nb_som-1 links; the search stops there.
    const long long limite = static_cast<long long>(nb_som) - 1;
    long long nb_kruskal = 0;
    while (nb_kruskal < limite) {
        const Arete* ar = liste_a.donne_first();
        if (!ar) break;
        const int c1 = liste_s.composante(ar->som1), c2 = liste_s.composante(ar->som2);
        // Equal roots mean the link would close a cycle, as a self-link does; it is dropped
        // without using up a row.
        if (c1 == c2) continue;
        liste_s.fusionne_racines(c1, c2);
        res1[nb_kruskal] = liste_s.id(ar->som1);
        res2[nb_kruskal] = liste_s.id(ar->som2);
        respoi[nb_kruskal] = ar->poids;
        ++nb_kruskal;
    }
}

// Labels each vertex with the largest identifier in its connected component: identifiers 3, 8, 5
// and one link 3-8 give 8, 8, 5.
NETSTAGE_ENTRY(void) PreKruskal(int* lis_som, int* lis_per, int* som1, int* som2, double* /*poids*/,
                                int nb_som, int nb_are) {
    List_sommets liste_s(lis_som, nb_som);
    // With null costs, a link whose cost is NaN still connects its ends.
    List_aretes liste_a(som1, som2, nullptr, nb_are, liste_s);
    while (const Arete* ar = liste_a.donne_first()) liste_s.fusionne(ar->som1, ar->som2);
    // Labels are read only after the last merge, since a merge can still raise them.
    for (int k = 0; k < liste_s.donne_nb_sommets(); ++k) {
        lis_som[k] = liste_s.id(k);
        lis_per[k] = liste_s.pere(k);
    }
}
