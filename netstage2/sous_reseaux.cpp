// sous_reseaux.cpp -- numbering the sub-networks with one union-find over the vertices' positions.
//
// The connected parts are those a depth-first labelling over the points of the graph of all links,
// in order of first appearance, would number: a part's number is the rank of its first vertex among
// the parts' first vertices, in link order.
#include "sous_reseaux.h"

#include "union_find.h"

namespace netstage2 {

Sous_reseaux numerote_sous_reseaux(int nb_som, const std::vector<Lien_positions>& cours,
                                   const std::vector<int>& disp_p1, const std::vector<int>& disp_p2) {
    const int n = nb_som > 0 ? nb_som : 0;
    const int nb_disp = static_cast<int>(disp_p1.size());
    netstage::UnionFind parts(n);
    for (int i = 0; i < nb_disp; ++i)
        if (disp_p1[i] >= 0 && disp_p2[i] >= 0) parts.unite(disp_p1[i], disp_p2[i]);
    for (const auto& [p1, p2] : cours) parts.unite(p1, p2);

    Sous_reseaux sr;
    sr.etiquette.assign(n, 0);
    std::vector<int> numero(n, 0);  // by root: the part's number
    const auto etiquette = [&](int p) {
        int& k = numero[parts.find(p)];
        if (k == 0) k = ++sr.nombre;
        sr.etiquette[p] = k;
    };
    for (int i = 0; i < nb_disp; ++i)
        if (disp_p1[i] >= 0 && disp_p2[i] >= 0) {
            etiquette(disp_p1[i]);
            etiquette(disp_p2[i]);
        }
    for (const auto& [p1, p2] : cours) {
        etiquette(p1);
        etiquette(p2);
    }
    sr.nb_sommets.assign(sr.nombre + 1, 0);
    for (int p = 0; p < n; ++p) ++sr.nb_sommets[sr.etiquette[p]];

    // Each sub-network's share of the links, sorted out once by label: a link lies in the
    // sub-network of its two ends (an available link with an end missing lies in none).
    sr.cours.resize(sr.nombre + 1);
    for (const Lien_positions& l : cours) {
        const int s = sr.etiquette[l.first];
        if (sr.a_boucler(s)) sr.cours[s].push_back(l);
    }
    sr.disp.resize(sr.nombre + 1);
    for (int i = 0; i < nb_disp; ++i) {
        if (disp_p1[i] < 0 || disp_p2[i] < 0) continue;
        const int s = sr.etiquette[disp_p1[i]];
        if (sr.a_boucler(s)) sr.disp[s].push_back(i);
    }
    return sr;
}

}  // namespace netstage2
