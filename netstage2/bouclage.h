// bouclage.h -- the looping computation behind the entry point, with the modes the tests use.
#ifndef NETSTAGE2_BOUCLAGE_H
#define NETSTAGE2_BOUCLAGE_H

namespace netstage2 {

// How the state of a sub-network follows the added links. The entry point uses the default.
struct Mode_bouclage {
    // Test-only: a full analysis after every added link (the reference the update must equal).
    bool reconstruction = false;
    // Test-only: after every added link, the state is compared field by field with a fresh full
    // analysis of the same links (Compteurs_bouclage::ecarts).
    bool verification = false;
};

// What a call went through, added up over the calls given the same record.
struct Compteurs_bouclage {
    long sous_reseaux = 0;    // sub-networks looped (each starts with a full analysis)
    long liens_ajoutes = 0;
    long recalculs = 0;       // added links after which the analysis was run in full
    long touches = 0;         // points brought onto the main loop or walked again, over the updates
    long ecarts = 0;          // checking mode: fields that differed from the fresh analysis
};

// Bouclage's computation: the same arguments and rows.
void bouclage(const int* tab_som_id, const int* tab_som_sup, const int* tab_som_tail,
              const int* tab_ar_graph_cours_id1, const int* tab_ar_graph_cours_id2,
              const double* tab_ar_graph_cours_poi, const int* tab_ar_disp_id1,
              const int* tab_ar_disp_id2, const double* tab_ar_disp_poi, int* tab_ar_sortie_id1,
              int* tab_ar_sortie_id2, double* tab_ar_sortie_poi, const int* tab_param_bouclage,
              int nb_som, int nb_ar_graph_cours, int nb_ar_disp, const Mode_bouclage& mode = {},
              Compteurs_bouclage* compteurs = nullptr);

}  // namespace netstage2

#endif  // NETSTAGE2_BOUCLAGE_H
