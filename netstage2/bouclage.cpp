// bouclage.cpp -- the looping computation: number the sub-networks, loop each one, write the rows.
#include "bouclage.h"

#include "boucle_sous_reseau.h"
#include "sommets_hote.h"
#include "sous_reseaux.h"

namespace netstage2 {

void bouclage(const int* tab_som_id, const int* tab_som_sup, const int* tab_som_tail,
              const int* tab_ar_graph_cours_id1, const int* tab_ar_graph_cours_id2,
              const double* tab_ar_graph_cours_poi, const int* tab_ar_disp_id1,
              const int* tab_ar_disp_id2, const double* tab_ar_disp_poi, int* tab_ar_sortie_id1,
              int* tab_ar_sortie_id2, double* tab_ar_sortie_poi, const int* tab_param_bouclage,
              int nb_som, int nb_ar_graph_cours, int nb_ar_disp, const Mode_bouclage& mode,
              Compteurs_bouclage* compteurs) {
    (void)tab_ar_graph_cours_poi;  // the current links' costs decide nothing
    Compteurs_bouclage poubelle;
    Compteurs_bouclage& c = compteurs ? *compteurs : poubelle;
    if (nb_som <= 2) return;
    // The points, and every link end as the position of the first vertex of its identifier. The
    // current network is the links with both ends among the points, in order.
    const Sommets_hote sommets(tab_som_id, tab_som_sup, tab_som_tail, nb_som);
    std::vector<int> p1, p2;
    sommets.positions(tab_ar_graph_cours_id1, nb_ar_graph_cours, p1);
    sommets.positions(tab_ar_graph_cours_id2, nb_ar_graph_cours, p2);
    std::vector<Lien_positions> cours;
    cours.reserve(p1.size());
    for (std::size_t i = 0; i < p1.size(); ++i)
        if (p1[i] >= 0 && p2[i] >= 0) cours.push_back({p1[i], p2[i]});
    if (cours.empty()) return;
    std::vector<int>().swap(p1);
    std::vector<int>().swap(p2);
    std::vector<int> d1, d2;
    sommets.positions(tab_ar_disp_id1, nb_ar_disp, d1);
    sommets.positions(tab_ar_disp_id2, nb_ar_disp, d2);

    // Number the sub-networks over all links, available links first.
    Sous_reseaux sous_reseaux = numerote_sous_reseaux(nb_som, cours, d1, d2);
    std::vector<Lien_positions>().swap(cours);

    // Loop each sub-network of more than two points, in increasing number. The links added to one
    // never lie in another, whose share of the current links was sorted out before.
    const Liens_disponibles disp{tab_ar_disp_id1, tab_ar_disp_id2, tab_ar_disp_poi, d1.data(), d2.data()};
    std::vector<Rang> rang_de_position(static_cast<std::size_t>(nb_som), -1);
    std::vector<int> ajoutes;
    for (int id_sr = 1; id_sr <= sous_reseaux.nombre; ++id_sr) {
        if (!sous_reseaux.a_boucler(id_sr)) continue;
        boucle_sous_reseau(sous_reseaux.cours[id_sr], sommets, disp, sous_reseaux.disp[id_sr],
                           tab_param_bouclage, rang_de_position, ajoutes, mode, c);
        std::vector<Lien_positions>().swap(sous_reseaux.cours[id_sr]);
    }

    // The added links, in the order added, as the host gave them.
    for (std::size_t j = 0; j < ajoutes.size(); ++j) {
        const int i = ajoutes[j];
        tab_ar_sortie_id1[j] = tab_ar_disp_id1[i];
        tab_ar_sortie_id2[j] = tab_ar_disp_id2[i];
        tab_ar_sortie_poi[j] = tab_ar_disp_poi[i];
    }
}

}  // namespace netstage2
