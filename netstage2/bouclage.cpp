// bouclage.cpp -- the looping computation: number the sub-networks, loop each one, write the rows.
#include "bouclage.h"

#include "boucle_sous_reseau.h"
#include "listes.h"
#include "sous_reseaux.h"

namespace netstage2 {

void bouclage(const int* tab_som_id, const int* tab_som_sup, const int* tab_som_tail,
              const int* tab_ar_graph_cours_id1, const int* tab_ar_graph_cours_id2,
              const double* tab_ar_graph_cours_poi, const int* tab_ar_disp_id1,
              const int* tab_ar_disp_id2, const double* tab_ar_disp_poi, int* tab_ar_sortie_id1,
              int* tab_ar_sortie_id2, double* tab_ar_sortie_poi, const int* tab_param_bouclage,
              int nb_som, int nb_ar_graph_cours, int nb_ar_disp, const Mode_bouclage& mode,
              Compteurs_bouclage* compteurs) {
    Compteurs_bouclage poubelle;
    Compteurs_bouclage& c = compteurs ? *compteurs : poubelle;
    // The points, the current network (links with both ends among the points) and the added links.
    List_sommets liste_som(tab_som_id, tab_som_sup, tab_som_tail, nb_som);
    List_aretes liste_ar_graph_cours(tab_ar_graph_cours_id1, tab_ar_graph_cours_id2,
                                     tab_ar_graph_cours_poi, nb_ar_graph_cours, &liste_som);
    List_aretes liste_ar_sortie;
    if (liste_som.nb_sommets <= 2 || liste_ar_graph_cours.nb_aretes < 1) return;

    // Number the sub-networks over all links, available links first.
    const Sous_reseaux sous_reseaux = numerote_sous_reseaux(
        liste_som, liste_ar_graph_cours, tab_ar_graph_cours_id1, tab_ar_graph_cours_id2,
        nb_ar_graph_cours, tab_ar_disp_id1, tab_ar_disp_id2, nb_ar_disp);

    // Loop each sub-network of more than two points, in increasing number. The links added to one
    // never lie in another, whose share of the current links was sorted out before.
    const Liens_disponibles disp{tab_ar_disp_id1, tab_ar_disp_id2, tab_ar_disp_poi};
    for (int id_sr = 1; id_sr <= sous_reseaux.nombre; ++id_sr)
        if (sous_reseaux.a_boucler(id_sr))
            boucle_sous_reseau(sous_reseaux.cours[id_sr], disp, sous_reseaux.disp[id_sr],
                               sous_reseaux.nb_sommets[id_sr], tab_param_bouclage, liste_som,
                               liste_ar_sortie, mode, c);

    // The added links, in the order added.
    int j = 0;
    for (const Elt_arete* e = liste_ar_sortie.first; e; e = e->suiv, ++j) {
        tab_ar_sortie_id1[j] = e->art->som1->id;
        tab_ar_sortie_id2[j] = e->art->som2->id;
        tab_ar_sortie_poi[j] = e->art->poids;
    }
}

}  // namespace netstage2
