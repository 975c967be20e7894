/* netstage3.h -- demand routing over shortest paths.
   (Parameter documentation to be completed with the library.) */
#ifndef NETSTAGE3_H
#define NETSTAGE3_H

#include "netstage_platform.h"

NETSTAGE_ENTRY(void) Dijkstra(int* lis_ar1, int* lis_ar2, double* poids, int* lis_som, int* lis_res1,
                              int* lis_res2, double* lis_respoi, int* lis_sup1, int* lis_sup2,
                              int nb_som, int nb_are, int nb_ar_sup);

#endif /* NETSTAGE3_H */
