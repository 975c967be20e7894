// arret.cpp -- the stop test of the looping of one sub-network.
#include "arret.h"

#include <netstage/netstage2.h>

#include "graphe.h"

namespace netstage2 {

bool un_scenario_actif(const int* p) {
    return p[NETSTAGE2_STOP_POINTS] == 1 || p[NETSTAGE2_STOP_SUP] == 1 || p[NETSTAGE2_STOP_LARGE] == 1 ||
           p[NETSTAGE2_STOP_TAILLE] == 1;
}

bool continue_selon(const Totaux_arret& t, const int* p) {
    // A share is below its threshold strictly; 0/0 is NaN and is never below, so a scenario whose
    // quantity the sub-network lacks counts as reached.
    const auto sous_seuil = [](std::int64_t num, std::int64_t den, int seuil) {
        return static_cast<double>(num) / static_cast<double>(den) < seuil / 100.0;
    };
    bool scena1 = true, scena2 = true, scena3 = true, scena4 = true;
    if (p[NETSTAGE2_STOP_POINTS] == 1) scena1 = sous_seuil(t.nb_pt_secu, t.nb_pt, p[NETSTAGE2_STOP_POINTS_PCT]);
    if (p[NETSTAGE2_STOP_SUP] == 1) scena2 = sous_seuil(t.nb_pt_secu_sup, t.nb_pt_sup, p[NETSTAGE2_STOP_SUP_PCT]);
    if (p[NETSTAGE2_STOP_LARGE] == 1)
        scena3 = sous_seuil(t.nb_pt_secu_taill, t.nb_pt_taill, p[NETSTAGE2_STOP_LARGE_PCT]);
    if (p[NETSTAGE2_STOP_TAILLE] == 1)
        scena4 = sous_seuil(t.somm_taill_secu, t.somm_taill, p[NETSTAGE2_STOP_TAILLE_PCT]);
    return scena1 && scena2 && scena3 && scena4;
}

bool Graphe::continue_bouclage(const int* param_bouclage) const {
    // With no scenario switched on the test is true: the sums are not needed.
    if (!un_scenario_actif(param_bouclage)) return true;
    // A point is secured when it lies on a loop (its number is read from the engine while the
    // points lag behind it).
    Totaux_arret t;
    const int grand = param_bouclage[NETSTAGE2_LARGE_SIZE];
    for (Rang r = 0; r < moteur_.nb_points(); ++r) {
        t.compte(moteur_.sup(r), moteur_.taille(r), grand);
        const int boucle = points_en_retard_ ? moteur_.boucle(r) : points_[r]->id_boucle;
        if (boucle != 0) t.compte_secu(moteur_.sup(r), moteur_.taille(r), grand);
    }
    return continue_selon(t, param_bouclage);
}

}  // namespace netstage2
