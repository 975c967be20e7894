// dllbouclage.cpp -- the entry point Bouclage: loop every sub-network of the network, one available
// link at a time.
#include <netstage/netstage2.h>

#include "bouclage.h"

// Passes the host's arrays and its three counts straight to netstage2::bouclage, without checking
// or copying them, and returns no value.
NETSTAGE_ENTRY(void) Bouclage(int* tab_som_id, int* tab_som_sup, int* tab_som_tail,
                              int* tab_ar_graph_cours_id1, int* tab_ar_graph_cours_id2,
                              double* tab_ar_graph_cours_poi, int* tab_ar_disp_id1,
                              int* tab_ar_disp_id2, double* tab_ar_disp_poi, int* tab_ar_sortie_id1,
                              int* tab_ar_sortie_id2, double* tab_ar_sortie_poi,
                              int* tab_param_bouclage, int nb_som, int nb_ar_graph_cours,
                              int nb_ar_disp) {
    // The arguments keep the order of the parameters above. Many neighbours share the type int*,
    // so two swapped arrays would still compile and silently mix up, say, identifiers and sup
    // values.
    netstage2::bouclage(tab_som_id, tab_som_sup, tab_som_tail, tab_ar_graph_cours_id1,
                        tab_ar_graph_cours_id2, tab_ar_graph_cours_poi, tab_ar_disp_id1,
                        tab_ar_disp_id2, tab_ar_disp_poi, tab_ar_sortie_id1, tab_ar_sortie_id2,
                        tab_ar_sortie_poi, tab_param_bouclage, nb_som, nb_ar_graph_cours,
                        nb_ar_disp);
}
