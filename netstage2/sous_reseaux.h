// sous_reseaux.h -- the sub-networks of a call: the connected parts of the graph of all links.
#ifndef NETSTAGE2_SOUS_RESEAUX_H
#define NETSTAGE2_SOUS_RESEAUX_H

#include <vector>

#include "listes.h"

namespace netstage2 {

// The sub-networks numbered 1 .. nombre, and what each one loops over.
struct Sous_reseaux {
    int nombre = 0;
    std::vector<int> nb_sommets;             // by label 0 .. nombre: the vertices carrying it
    std::vector<std::vector<Arete*>> cours;  // by label: its current links, in list order
    std::vector<std::vector<int>> disp;      // by label: its available links' indices, in order
    // Only sub-networks of more than two vertices are looped (and get links above).
    bool a_boucler(int s) const { return s >= 1 && s <= nombre && nb_sommets[s] > 2; }
};

// Writes into every vertex's id_sous_reseau the number of the connected part of the graph of all
// links (available links first, then the current links) that holds it: 1, 2, ... in the order in
// which each part's first vertex appears on those links; a vertex on no link keeps 0. The labels
// are written once: adding links inside a sub-network never joins two of them. Then sorts out
// each sub-network's share of the current links (`cours`, whose ends are vertices of `som`) and
// of the available links.
Sous_reseaux numerote_sous_reseaux(List_sommets& som, const List_aretes& cours, const int* cours_id1,
                                   const int* cours_id2, int nb_cours, const int* disp_id1,
                                   const int* disp_id2, int nb_disp);

}  // namespace netstage2

#endif  // NETSTAGE2_SOUS_RESEAUX_H
