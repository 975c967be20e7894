// dllbouclage.cpp -- the entry point Bouclage: loop every sub-network of the network, one available
// link at a time.
#include <netstage/netstage2.h>

#include <vector>

#include "annexe.h"

using netstage2::Arete;
using netstage2::Arete_bis;
using netstage2::Elt_arete;
using netstage2::Graphe;
using netstage2::List_aretes;
using netstage2::List_aretes_bis;
using netstage2::List_sommets;

NETSTAGE_ENTRY(void) Bouclage(int* tab_som_id, int* tab_som_sup, int* tab_som_tail,
                              int* tab_ar_graph_cours_id1, int* tab_ar_graph_cours_id2,
                              double* tab_ar_graph_cours_poi, int* tab_ar_disp_id1,
                              int* tab_ar_disp_id2, double* tab_ar_disp_poi, int* tab_ar_sortie_id1,
                              int* tab_ar_sortie_id2, double* tab_ar_sortie_poi,
                              int* tab_param_bouclage, int nb_som, int nb_ar_graph_cours,
                              int nb_ar_disp) {
    List_sommets liste_som(tab_som_id, tab_som_sup, tab_som_tail, nb_som);
    List_aretes liste_ar_graph_cours(tab_ar_graph_cours_id1, tab_ar_graph_cours_id2,
                                     tab_ar_graph_cours_poi, nb_ar_graph_cours, &liste_som);
    List_aretes liste_ar_sortie;
    if (liste_som.nb_sommets <= 2 || liste_ar_graph_cours.nb_aretes < 1) return;

    // Sub-networks: the connected parts of the graph of all links, available links first, numbered
    // 1, 2, ... in the order in which their first vertex appears on those links (the order in
    // which a depth-first labelling over the points of that graph, in order of first appearance,
    // meets them). The labels are not written again: adding links inside a sub-network never joins
    // two of them.
    const int nb_sommets = liste_som.nb_sommets;
    std::vector<int> parent(static_cast<std::size_t>(nb_sommets));
    for (int p = 0; p < nb_sommets; ++p) parent[static_cast<std::size_t>(p)] = p;
    const auto racine = [&parent](int p) {
        while (parent[static_cast<std::size_t>(p)] != p) {
            int& q = parent[static_cast<std::size_t>(p)];
            q = parent[static_cast<std::size_t>(q)];
            p = q;
        }
        return p;
    };
    std::vector<int> extremites;  // the positions of the ends of every link, in link order
    const auto lit = [&](const int* id1, const int* id2, int nb) {
        for (int i = 0; i < nb; ++i) {
            const int p1 = liste_som.cherche_position(id1[i]);
            const int p2 = liste_som.cherche_position(id2[i]);
            if (p1 < 0 || p2 < 0) continue;
            extremites.push_back(p1);
            extremites.push_back(p2);
            const int r1 = racine(p1), r2 = racine(p2);
            if (r1 != r2) parent[static_cast<std::size_t>(r1)] = r2;
        }
    };
    lit(tab_ar_disp_id1, tab_ar_disp_id2, nb_ar_disp);
    lit(tab_ar_graph_cours_id1, tab_ar_graph_cours_id2, nb_ar_graph_cours);
    std::vector<int> numero(static_cast<std::size_t>(nb_sommets), 0);
    int nb_sous_reseaux = 0;
    for (int p : extremites) {
        int& k = numero[static_cast<std::size_t>(racine(p))];
        if (k == 0) k = ++nb_sous_reseaux;
        liste_som.sommet_en(p)->id_sous_reseau = k;
    }
    const std::vector<int> nb_som_sr = liste_som.nb_som_par_sous_reseau(nb_sous_reseaux);
    const auto a_boucler = [&](int s) { return s >= 1 && nb_som_sr[static_cast<std::size_t>(s)] > 2; };

    // Each sub-network's share of the current links (in list order) and of the available links (in
    // index order), sorted out once by label instead of once per sub-network.
    std::vector<std::vector<Arete*>> cours_sr(static_cast<std::size_t>(nb_sous_reseaux) + 1);
    for (Elt_arete* e = liste_ar_graph_cours.first; e; e = e->suiv) {
        const int s = e->art->som1->id_sous_reseau;
        if (a_boucler(s) && e->art->som2->id_sous_reseau == s)
            cours_sr[static_cast<std::size_t>(s)].push_back(e->art);
    }
    std::vector<std::vector<int>> disp_sr(static_cast<std::size_t>(nb_sous_reseaux) + 1);
    std::vector<int> sr1, sr2;
    for (int i = 0; i < nb_ar_disp; ++i) {
        liste_som.sous_reseaux_de(tab_ar_disp_id1[i], sr1);
        if (sr1.empty()) continue;
        liste_som.sous_reseaux_de(tab_ar_disp_id2[i], sr2);
        for (int s : sr1)
            for (int s2 : sr2)
                if (s2 == s && a_boucler(s)) disp_sr[static_cast<std::size_t>(s)].push_back(i);
    }

    const int param1 = tab_param_bouclage[NETSTAGE2_SUP_ON_ONE_LOOP];
    for (int id_sr = 1; id_sr <= nb_sous_reseaux; ++id_sr) {
        if (!a_boucler(id_sr)) continue;
        Graphe graph_pre_bouclage(cours_sr[static_cast<std::size_t>(id_sr)], param1, id_sr);
        // Held together by available links only: no point to loop from.
        if (graph_pre_bouclage.nb_pt_graphe == 0) continue;
        List_aretes_bis liste_ar_disp(tab_ar_disp_id1, tab_ar_disp_id2, tab_ar_disp_poi,
                                      disp_sr[static_cast<std::size_t>(id_sr)], &graph_pre_bouclage);
        graph_pre_bouclage.cherche_boucle();
        graph_pre_bouclage.analyse_pre_bouclage();
        netstage2::Choix_candidat choix(liste_ar_disp, &graph_pre_bouclage);
        bool test = liste_ar_disp.nb_aretes_bis == 0;
        while (!test && graph_pre_bouclage.continue_bouclage(tab_param_bouclage)) {
            // The candidate that updating, scoring and sorting the list, then walking back from its
            // end to the first available candidate, would take.
            Arete_bis* ar_b = choix.meilleur(tab_param_bouclage);
            if (!ar_b) {
                test = true;
                break;
            }
            const int id1 = ar_b->pt1->som->id;
            const int id2 = ar_b->pt2->som->id;
            const double poids = ar_b->poids;
            liste_ar_graph_cours.ajout_arete(id1, id2, poids, &liste_som);
            liste_ar_sortie.ajout_arete(id1, id2, poids, &liste_som);
            // The graph of the enlarged current links: the added link comes last and both its ends
            // already have points, so the points and their order are the same and each end gains
            // the other as its last neighbour. Every other field starts afresh; the candidates keep
            // their order and their points.
            graph_pre_bouclage.ajout_arete(liste_ar_graph_cours.last->art, param1);
            choix.lien_ajoute(ar_b);
            graph_pre_bouclage.reprend_analyse_en_place(param1);
        }
    }

    int j = 0;
    for (const Elt_arete* e = liste_ar_sortie.first; e; e = e->suiv, ++j) {
        tab_ar_sortie_id1[j] = e->art->som1->id;
        tab_ar_sortie_id2[j] = e->art->som2->id;
        tab_ar_sortie_poi[j] = e->art->poids;
    }
}
