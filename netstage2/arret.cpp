// arret.cpp -- the stop test of the looping of one sub-network.
#include "graphe.h"

#include <netstage/netstage2.h>

namespace netstage2 {

bool Graphe::continue_bouclage(const int* param_bouclage) const {
    const int* p = param_bouclage;
    const auto on = [p](int entry) { return p[entry] == 1; };
    // With no scenario switched on every test below is true: the sums are not needed.
    if (!on(NETSTAGE2_STOP_POINTS) && !on(NETSTAGE2_STOP_SUP) && !on(NETSTAGE2_STOP_LARGE) &&
        !on(NETSTAGE2_STOP_TAILLE))
        return true;
    // A point is secured when it lies on a loop (its number is read from the arrays while the
    // points lag behind them). Sums are 64-bit: sizes near 2^31 over many points do not wrap.
    std::int64_t nb_pt = 0, somm_taill = 0, nb_pt_sup = 0, nb_pt_taill = 0;
    std::int64_t nb_pt_secu = 0, somm_taill_secu = 0, nb_pt_secu_sup = 0, nb_pt_secu_taill = 0;
    const int grand = p[NETSTAGE2_LARGE_SIZE];
    const bool tableaux = points_en_retard_;
    for (std::size_t r = 0; r < points_.size(); ++r) {
        const int taille = taille_[r];
        const std::int64_t est_sup = sup_[r] == 1 ? 1 : 0;
        const std::int64_t est_grand = taille >= grand ? 1 : 0;
        const std::int64_t secu = (tableaux ? pt_[r].boucle : points_[r]->id_boucle) != 0 ? 1 : 0;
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
    if (on(NETSTAGE2_STOP_POINTS))
        scena1 = sous_seuil(nb_pt_secu, nb_pt, p[NETSTAGE2_STOP_POINTS_PCT]);
    if (on(NETSTAGE2_STOP_SUP))
        scena2 = sous_seuil(nb_pt_secu_sup, nb_pt_sup, p[NETSTAGE2_STOP_SUP_PCT]);
    if (on(NETSTAGE2_STOP_LARGE))
        scena3 = sous_seuil(nb_pt_secu_taill, nb_pt_taill, p[NETSTAGE2_STOP_LARGE_PCT]);
    if (on(NETSTAGE2_STOP_TAILLE))
        scena4 = sous_seuil(somm_taill_secu, somm_taill, p[NETSTAGE2_STOP_TAILLE_PCT]);
    return scena1 && scena2 && scena3 && scena4;
}

}  // namespace netstage2
