// chemins.h -- Dijkstra telling its caller each demand pair's path. Not an entry point: the shared
// library exports Dijkstra alone; a host built with the library's objects (netplan) calls this.
#ifndef NETSTAGE3_CHEMINS_H
#define NETSTAGE3_CHEMINS_H

namespace netstage3 {

// Told one routed demand pair's path, from its destination back to its origin: nb rows
// (som[i], predec[i]), each among the rows Dijkstra writes, in the order the path is traced.
// demande is the pair's index in lis_sup1 and lis_sup2. The arrays are valid during the call only.
using Chemin = void (*)(void* hote, int demande, int nb, const int* som, const int* predec);

// Dijkstra (the same arguments, the same rows, written the same way), telling chemin(hote, ...)
// each routed pair's path, in the host's order of the pairs, on the caller's thread, before it
// returns. A pair that adds nothing (see netstage3.h) is not told. With a null chemin it is Dijkstra.
void dijkstra_chemins(int* lis_ar1, int* lis_ar2, double* poids, int* lis_som, int* lis_res1,
                      int* lis_res2, double* lis_respoi, int* lis_sup1, int* lis_sup2, int nb_som,
                      int nb_are, int nb_ar_sup, Chemin chemin, void* hote);

}  // namespace netstage3

#endif /* NETSTAGE3_CHEMINS_H */
