// disposition.h -- the layout of a sub-network's points: the host's order, and ranks by a walk.
#ifndef NETSTAGE2_DISPOSITION_H
#define NETSTAGE2_DISPOSITION_H

#include <utility>
#include <vector>

#include "moteur.h"
#include "sommets_hote.h"
#include "sous_reseaux.h"

namespace netstage2 {

// The points of a sub-network by rank, and the host's order beside them.
struct Disposition {
    std::vector<Rang> hote;                    // rank -> host's order
    std::vector<Rang> place;                   // host's order -> rank
    std::vector<std::pair<Rang, Rang>> liens;  // the current links as pairs of ranks, in order
};

// The host's order of the points of the current links `cours` is their first appearance on them,
// the first end of a link before its second. Their ranks follow a depth-first walk of the links in
// preorder (neighbours in link order, from each point not yet placed in the host's order), so that
// the points one walk of the analysis passes in a row lie side by side. Adds every point to
// `moteur` (which holds none) in rank order with its values, and writes its rank into
// rang_de_position at its position (every vertex of the sub-network holds -1 there on entry).
Disposition dispose(const std::vector<Lien_positions>& cours, const Sommets_hote& sommets,
                    std::vector<Rang>& rang_de_position, Moteur& moteur);

}  // namespace netstage2

#endif  // NETSTAGE2_DISPOSITION_H
