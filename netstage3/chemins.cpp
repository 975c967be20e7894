// chemins.cpp -- Dijkstra telling its caller each demand's path.
#include "chemins.h"

#include "annexe.h"
#include "parallele.h"

#include <cstddef>
#include <vector>

namespace netstage3 {

void dijkstra_chemins(int* lis_ar1, int* lis_ar2, double* poids, int* lis_som, int* lis_res1,
                      int* lis_res2, double* lis_respoi, int* lis_sup1, int* lis_sup2, int nb_som,
                      int nb_are, int nb_ar_sup, Chemin chemin, void* hote) {
    if (!chemin) {
        dijkstra(lis_ar1, lis_ar2, poids, lis_som, lis_res1, lis_res2, lis_respoi, lis_sup1,
                 lis_sup2, nb_som, nb_are, nb_ar_sup, Parallelisme{});
        return;
    }
    // The demand list keeps the pairs whose two ends are vertex identifiers, in the host's order:
    // the k-th path told is that of the k-th pair kept.
    std::vector<int> gardees;
    {
        const List_sommets liste_s(lis_som, nb_som);
        for (int i = 0; i < nb_ar_sup; ++i)
            if (liste_s.cherche_sommet(lis_sup1[i]) >= 0 && liste_s.cherche_sommet(lis_sup2[i]) >= 0)
                gardees.push_back(i);
    }
    std::size_t k = 0;
    std::vector<int> som, predec;
    const Suivi suivi = [&](const std::vector<Lien_chemin>& c, const List_sommets& liste_s) {
        const int demande = gardees[k++];
        if (c.empty()) return;
        som.clear();
        predec.clear();
        for (const Lien_chemin& l : c) som.push_back(liste_s[l.som].id), predec.push_back(liste_s[l.predec].id);
        chemin(hote, demande, static_cast<int>(c.size()), som.data(), predec.data());
    };
    dijkstra(lis_ar1, lis_ar2, poids, lis_som, lis_res1, lis_res2, lis_respoi, lis_sup1, lis_sup2,
             nb_som, nb_are, nb_ar_sup, Parallelisme{}, &suivi);
}

}  // namespace netstage3
