// boucle_sous_reseau.cpp -- the looping of one sub-network on its kept analysis.
#include "boucle_sous_reseau.h"

#include <optional>

namespace netstage2 {

void boucle_sous_reseau(const std::vector<Lien_positions>& cours, const Sommets_hote& sommets,
                        const Liens_disponibles& disp, const std::vector<int>& candidats,
                        const int* param_bouclage, std::vector<Rang>& rang_de_position,
                        std::vector<int>& ajoutes, const Mode_bouclage& mode,
                        Compteurs_bouclage& compteurs) {
    // The graph of the sub-network's current links and its candidate links.
    Analyse analyse(cours, sommets, disp, candidats, param_bouclage, rang_de_position);
    if (analyse.sans_point()) return;  // held together by available links only
    ++compteurs.sous_reseaux;
    // Its loops, main loop and securing state.
    analyse.analyse_complete();
    if (analyse.sans_candidat()) return;
    // The checking mode's twin: the same links, analysed in full after every one.
    std::optional<Analyse> jumeau;
    if (mode.verification) {
        jumeau.emplace(analyse);
        jumeau->analyse_complete();
        compteurs.ecarts += analyse.ecarts_avec(*jumeau);
    }
    while (analyse.continue_bouclage()) {
        // The available candidate with the highest score, of equal scores the latest.
        const int k = analyse.meilleur();
        if (k < 0) break;
        ajoutes.push_back(analyse.candidat(k).indice);
        ++compteurs.liens_ajoutes;
        // The state of the enlarged current links.
        analyse.ajoute(k, mode.reconstruction);
        if (jumeau) {
            jumeau->ajoute(k, true);
            compteurs.ecarts += analyse.ecarts_avec(*jumeau);
        }
    }
    compteurs.recalculs += analyse.recalculs;
    compteurs.touches += analyse.touches;
}

}  // namespace netstage2
