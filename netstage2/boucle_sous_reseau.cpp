// boucle_sous_reseau.cpp -- the looping of one sub-network on its graph and candidate list.
#include "boucle_sous_reseau.h"

#include <netstage/netstage2.h>

#include "candidats.h"
#include "graphe.h"

namespace netstage2 {

void boucle_sous_reseau(const std::vector<Arete*>& cours, const Liens_disponibles& disp,
                        const std::vector<int>& candidats, int id_sr, const int* param_bouclage,
                        List_sommets& liste_som, List_aretes& liste_ar_graph_cours,
                        List_aretes& liste_ar_sortie) {
    const int param1 = param_bouclage[NETSTAGE2_SUP_ON_ONE_LOOP];
    // The graph of the sub-network's current links and its candidate links.
    Graphe graph_pre_bouclage(cours, param1, id_sr);
    if (graph_pre_bouclage.nb_pt_graphe == 0) return;  // held together by available links only
    List_aretes_bis liste_ar_disp(disp.id1, disp.id2, disp.poids, candidats, &graph_pre_bouclage);
    // Its loops, main loop and securing state.
    graph_pre_bouclage.cherche_boucle();
    graph_pre_bouclage.analyse_pre_bouclage();
    Choix_candidat choix(liste_ar_disp, &graph_pre_bouclage);
    if (liste_ar_disp.nb_aretes_bis == 0) return;
    while (graph_pre_bouclage.continue_bouclage(param_bouclage)) {
        // The candidate that updating, scoring and sorting the list, then walking back from its end
        // to the first available candidate, would take.
        Arete_bis* ar_b = choix.meilleur(param_bouclage);
        if (!ar_b) return;
        const int id1 = ar_b->pt1->som->id;
        const int id2 = ar_b->pt2->som->id;
        const double poids = ar_b->poids;
        liste_ar_graph_cours.ajout_arete(id1, id2, poids, &liste_som);
        liste_ar_sortie.ajout_arete(id1, id2, poids, &liste_som);
        // The graph of the enlarged current links: the added link comes last and both its ends
        // already have points, so the points and their order are the same and each end gains the
        // other as its last neighbour. Every other field starts afresh; the candidates keep their
        // order and their points.
        graph_pre_bouclage.ajout_arete(liste_ar_graph_cours.last->art, param1);
        choix.lien_ajoute(ar_b);
        graph_pre_bouclage.reprend_analyse_en_place(param1);
    }
}

}  // namespace netstage2
