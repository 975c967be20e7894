/* netstage2.h -- looping: bring hanging branches of a network onto loops.
   (Parameter documentation to be completed with the library.) */
#ifndef NETSTAGE2_H
#define NETSTAGE2_H

#include "netstage_platform.h"

NETSTAGE_ENTRY(void) Bouclage(int* tab_som_id, int* tab_som_sup, int* tab_som_tail,
                              int* tab_ar_graph_cours_id1, int* tab_ar_graph_cours_id2,
                              double* tab_ar_graph_cours_poi, int* tab_ar_disp_id1,
                              int* tab_ar_disp_id2, double* tab_ar_disp_poi, int* tab_ar_sortie_id1,
                              int* tab_ar_sortie_id2, double* tab_ar_sortie_poi,
                              int* tab_param_bouclage, int nb_som, int nb_ar_graph_cours,
                              int nb_ar_disp);

#endif /* NETSTAGE2_H */
