// arret.cpp -- the stop test of the looping of one sub-network.
#include "graphe.h"

namespace netstage2 {

bool Graphe::continue_bouclage(const int* param_bouclage) const {
    // With no scenario switched on every test below is true: the sums are not needed.
    if (param_bouclage[0] != 1 && param_bouclage[1] != 1 && param_bouclage[2] != 1 && param_bouclage[11] != 1)
        return true;
    // A point is secured when it lies on a loop (its number is read from the engine while the
    // points lag behind it). Sums are 64-bit: sizes near 2^31 over many points do not wrap.
    std::int64_t nb_pt = 0, somm_taill = 0, nb_pt_sup = 0, nb_pt_taill = 0;
    std::int64_t nb_pt_secu = 0, somm_taill_secu = 0, nb_pt_secu_sup = 0, nb_pt_secu_taill = 0;
    const int grand = param_bouclage[6];
    const bool du_moteur = points_en_retard_;
    for (Rang r = 0; r < moteur_.nb_points(); ++r) {
        const int taille = moteur_.taille(r);
        const std::int64_t est_sup = moteur_.sup(r) == 1 ? 1 : 0;
        const std::int64_t est_grand = taille >= grand ? 1 : 0;
        const std::int64_t secu = (du_moteur ? moteur_.boucle(r) : points_[r]->id_boucle) != 0 ? 1 : 0;
        ++nb_pt;
        somm_taill += taille;
        nb_pt_sup += est_sup;
        nb_pt_taill += est_grand;
        nb_pt_secu += secu;
        somm_taill_secu += secu * taille;
        nb_pt_secu_sup += secu & est_sup;
        nb_pt_secu_taill += secu & est_grand;
    }
    // A share is below its threshold strictly; 0/0 is NaN and is never below, so a scenario whose
    // quantity the sub-network lacks counts as reached.
    const auto sous_seuil = [](std::int64_t num, std::int64_t den, int seuil) {
        return static_cast<double>(num) / static_cast<double>(den) < seuil / 100.0;
    };
    bool scena1 = true, scena2 = true, scena3 = true, scena4 = true;
    if (param_bouclage[0] == 1) scena1 = sous_seuil(nb_pt_secu, nb_pt, param_bouclage[3]);
    if (param_bouclage[1] == 1) scena2 = sous_seuil(nb_pt_secu_sup, nb_pt_sup, param_bouclage[4]);
    if (param_bouclage[2] == 1) scena3 = sous_seuil(nb_pt_secu_taill, nb_pt_taill, param_bouclage[5]);
    if (param_bouclage[11] == 1) scena4 = sous_seuil(somm_taill_secu, somm_taill, param_bouclage[12]);
    return scena1 && scena2 && scena3 && scena4;
}

}  // namespace netstage2
