// sous_reseaux.h -- the sub-networks of a call: the connected parts of the graph of all links.
#ifndef NETSTAGE2_SOUS_RESEAUX_H
#define NETSTAGE2_SOUS_RESEAUX_H

#include <utility>
#include <vector>

namespace netstage2 {

// A link as the positions of its two ends among the host's vertices.
using Lien_positions = std::pair<int, int>;

// The sub-networks numbered 1 .. nombre, and what each one loops over.
struct Sous_reseaux {
    int nombre = 0;
    std::vector<int> etiquette;                     // by position: its label, 0 on no link
    std::vector<int> nb_sommets;                    // by label 0 .. nombre: the vertices carrying it
    std::vector<std::vector<Lien_positions>> cours;  // by label: its current links, in order
    std::vector<std::vector<int>> disp;             // by label: its available links' indices, in order
    // Only sub-networks of more than two vertices are looped (and get links above).
    bool a_boucler(int s) const { return s >= 1 && s <= nombre && nb_sommets[s] > 2; }
};

// Labels the connected parts of the graph of all links (available links first, then the current
// links), over nb_som vertices: 1, 2, ... in the order in which each part's first vertex appears
// on those links; a vertex on no link keeps 0. Only the first vertex of an identifier is ever a
// link's end, so only it carries a label. The labels are final: adding links inside a
// sub-network never joins two of them. Then sorts out each sub-network's share of the current
// links `cours` (both ends vertices, in order) and of the available links, whose ends are at
// positions disp_p1[i], disp_p2[i] (-1: no vertex has the identifier).
Sous_reseaux numerote_sous_reseaux(int nb_som, const std::vector<Lien_positions>& cours,
                                   const std::vector<int>& disp_p1, const std::vector<int>& disp_p2);

}  // namespace netstage2

#endif  // NETSTAGE2_SOUS_RESEAUX_H
