// dllbouclage.cpp -- the entry point Bouclage: loop every sub-network of the network, one available
// link at a time.
#include <netstage/netstage2.h>

#include "boucle_sous_reseau.h"
#include "listes.h"
#include "sous_reseaux.h"

using netstage2::Elt_arete;
using netstage2::List_aretes;
using netstage2::List_sommets;

NETSTAGE_ENTRY(void) Bouclage(int* tab_som_id, int* tab_som_sup, int* tab_som_tail,
                              int* tab_ar_graph_cours_id1, int* tab_ar_graph_cours_id2,
                              double* tab_ar_graph_cours_poi, int* tab_ar_disp_id1,
                              int* tab_ar_disp_id2, double* tab_ar_disp_poi, int* tab_ar_sortie_id1,
                              int* tab_ar_sortie_id2, double* tab_ar_sortie_poi,
                              int* tab_param_bouclage, int nb_som, int nb_ar_graph_cours,
                              int nb_ar_disp) {
    // The points, the current network (links with both ends among the points) and the added links.
    List_sommets liste_som(tab_som_id, tab_som_sup, tab_som_tail, nb_som);
    List_aretes liste_ar_graph_cours(tab_ar_graph_cours_id1, tab_ar_graph_cours_id2,
                                     tab_ar_graph_cours_poi, nb_ar_graph_cours, &liste_som);
    List_aretes liste_ar_sortie;
    if (liste_som.nb_sommets <= 2 || liste_ar_graph_cours.nb_aretes < 1) return;

    // Number the sub-networks over all links, available links first.
    const netstage2::Sous_reseaux sous_reseaux = netstage2::numerote_sous_reseaux(
        liste_som, liste_ar_graph_cours, tab_ar_graph_cours_id1, tab_ar_graph_cours_id2,
        nb_ar_graph_cours, tab_ar_disp_id1, tab_ar_disp_id2, nb_ar_disp);

    // Loop each sub-network of more than two points, in increasing number.
    const netstage2::Liens_disponibles disp{tab_ar_disp_id1, tab_ar_disp_id2, tab_ar_disp_poi};
    for (int id_sr = 1; id_sr <= sous_reseaux.nombre; ++id_sr)
        if (sous_reseaux.a_boucler(id_sr))
            netstage2::boucle_sous_reseau(sous_reseaux.cours[id_sr], disp, sous_reseaux.disp[id_sr],
                                          id_sr, tab_param_bouclage, liste_som, liste_ar_graph_cours,
                                          liste_ar_sortie);

    // The added links, in the order added.
    int j = 0;
    for (const Elt_arete* e = liste_ar_sortie.first; e; e = e->suiv, ++j) {
        tab_ar_sortie_id1[j] = e->art->som1->id;
        tab_ar_sortie_id2[j] = e->art->som2->id;
        tab_ar_sortie_poi[j] = e->art->poids;
    }
}
