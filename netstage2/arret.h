// arret.h -- the stop test of the looping of one sub-network, on its counts.
#ifndef NETSTAGE2_ARRET_H
#define NETSTAGE2_ARRET_H

#include <cstdint>

namespace netstage2 {

// The counts of the stop test over the points of a sub-network's graph, and over those of them that
// are secured (on a loop). Sums are 64-bit: sizes near 2^31 over many points do not wrap.
struct Totaux_arret {
    std::int64_t nb_pt = 0, somm_taill = 0, nb_pt_sup = 0, nb_pt_taill = 0;
    std::int64_t nb_pt_secu = 0, somm_taill_secu = 0, nb_pt_secu_sup = 0, nb_pt_secu_taill = 0;

    // One point, of the given sup and taille, `grand` being the size from which a point is large.
    void compte(int sup, int taille, int grand) {
        ++nb_pt;
        somm_taill += taille;
        nb_pt_sup += sup == 1;
        nb_pt_taill += taille >= grand;
    }
    void compte_secu(int sup, int taille, int grand) {
        ++nb_pt_secu;
        somm_taill_secu += taille;
        nb_pt_secu_sup += sup == 1;
        nb_pt_secu_taill += taille >= grand;
    }
};

// True when some stop scenario is switched on (otherwise the test is always true).
bool un_scenario_actif(const int* param_bouclage);
// True while every stop scenario switched on in param_bouclage is strictly below its threshold.
bool continue_selon(const Totaux_arret& t, const int* param_bouclage);

}  // namespace netstage2

#endif  // NETSTAGE2_ARRET_H
