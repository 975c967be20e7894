// boucle_sous_reseau.h -- the looping of one sub-network: add its best available candidate, one at a
// time, while the stop test lets it go on.
#ifndef NETSTAGE2_BOUCLE_SOUS_RESEAU_H
#define NETSTAGE2_BOUCLE_SOUS_RESEAU_H

#include <vector>

#include "analyse.h"
#include "bouclage.h"
#include "listes.h"

namespace netstage2 {

// Loops a sub-network of nb_sommets vertices, whose current links are `cours` (in list order) and
// whose candidates are the available links of indices `candidats` (in index order). Each added
// link is appended, as a link of its own, to `liste_ar_sortie`.
void boucle_sous_reseau(const std::vector<Arete*>& cours, const Liens_disponibles& disp,
                        const std::vector<int>& candidats, int nb_sommets, const int* param_bouclage,
                        List_sommets& liste_som, List_aretes& liste_ar_sortie,
                        const Mode_bouclage& mode, Compteurs_bouclage& compteurs);

}  // namespace netstage2

#endif  // NETSTAGE2_BOUCLE_SOUS_RESEAU_H
