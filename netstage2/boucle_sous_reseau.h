// boucle_sous_reseau.h -- the looping of one sub-network: add its best available candidate, one at a
// time, while the stop test lets it go on.
#ifndef NETSTAGE2_BOUCLE_SOUS_RESEAU_H
#define NETSTAGE2_BOUCLE_SOUS_RESEAU_H

#include <vector>

#include "analyse.h"
#include "bouclage.h"
#include "sommets_hote.h"
#include "sous_reseaux.h"

namespace netstage2 {

// Loops a sub-network whose current links are `cours` (in order) and whose candidates are the
// available links of indices `candidats` (in index order). The index of each added link is
// appended to `ajoutes`. rang_de_position is the scratch Analyse describes.
void boucle_sous_reseau(const std::vector<Lien_positions>& cours, const Sommets_hote& sommets,
                        const Liens_disponibles& disp, const std::vector<int>& candidats,
                        const int* param_bouclage, std::vector<Rang>& rang_de_position,
                        std::vector<int>& ajoutes, const Mode_bouclage& mode,
                        Compteurs_bouclage& compteurs);

}  // namespace netstage2

#endif  // NETSTAGE2_BOUCLE_SOUS_RESEAU_H
