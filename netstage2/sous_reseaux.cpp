// sous_reseaux.cpp -- numbering the sub-networks with one union-find over the vertices' positions.
//
// The connected parts are those a depth-first labelling over the points of the graph of all links,
// in order of first appearance, would number: a part's number is the rank of its first vertex among
// the parts' first vertices, in link order.
#include "sous_reseaux.h"

#include "union_find.h"

namespace netstage2 {

Sous_reseaux numerote_sous_reseaux(List_sommets& som, const List_aretes& cours, const int* cours_id1,
                                   const int* cours_id2, int nb_cours, const int* disp_id1,
                                   const int* disp_id2, int nb_disp) {
    netstage::UnionFind parts(som.nb_sommets);
    std::vector<int> extremites;  // the positions of the ends of every link, in link order
    const auto lit = [&](const int* id1, const int* id2, int nb) {
        for (int i = 0; i < nb; ++i) {
            const int p1 = som.cherche_position(id1[i]);
            const int p2 = som.cherche_position(id2[i]);
            if (p1 < 0 || p2 < 0) continue;
            extremites.push_back(p1);
            extremites.push_back(p2);
            parts.unite(p1, p2);
        }
    };
    lit(disp_id1, disp_id2, nb_disp);
    lit(cours_id1, cours_id2, nb_cours);

    Sous_reseaux sr;
    std::vector<int> numero(som.nb_sommets, 0);  // by root: the part's number
    for (int p : extremites) {
        int& k = numero[parts.find(p)];
        if (k == 0) k = ++sr.nombre;
        som.sommet_en(p)->id_sous_reseau = k;
    }
    sr.nb_sommets = som.nb_som_par_sous_reseau(sr.nombre);

    // Each sub-network's share of the links, sorted out once by label.
    sr.cours.resize(sr.nombre + 1);
    for (Elt_arete* e = cours.first; e; e = e->suiv) {
        const int s = e->art->som1->id_sous_reseau;
        if (sr.a_boucler(s) && e->art->som2->id_sous_reseau == s) sr.cours[s].push_back(e->art);
    }
    // An available link belongs to every sub-network in which some vertex with its first end's
    // identifier and some vertex with its second end's both lie (repeated identifiers may carry
    // several labels).
    sr.disp.resize(sr.nombre + 1);
    std::vector<int> sr1, sr2;
    for (int i = 0; i < nb_disp; ++i) {
        som.sous_reseaux_de(disp_id1[i], sr1);
        if (sr1.empty()) continue;
        som.sous_reseaux_de(disp_id2[i], sr2);
        for (int s : sr1)
            for (int s2 : sr2)
                if (s2 == s && sr.a_boucler(s)) sr.disp[s].push_back(i);
    }
    return sr;
}

}  // namespace netstage2
