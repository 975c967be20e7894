/* netstage3.h -- demand routing: the union of shortest paths between demand pairs.

   The entry point takes plain arrays owned by the host: vertex identifiers are 32-bit signed
   integers, costs are 64-bit IEEE doubles. Counts are passed by value. Nothing is kept between
   calls, nothing is reported: no return value, no error code, no exception. The input arrays are
   never written.

   Vertices are matched by identifier. When an identifier is given twice, every lookup (link ends,
   demand ends, the ends of returned rows) finds the earlier vertex; the later one is still a vertex
   (it counts in nb_som) but it is never the end of a link or of a demand pair. A link or demand
   pair with an end that is not a vertex identifier is ignored. A count of 0 or less means an empty
   array; such an array is not read.

   What the host provides: every input array holds at least as many elements as its count, and
   the three output arrays the room given below. Nothing checks this: a count larger than its
   array makes the call read past the array, and too small an output array is written past its
   end. An array that the call does not read or write (count 0 or less, no room needed) may be
   null. Any 32-bit value is a valid identifier, INT_MIN and INT_MAX included, and any double a
   valid cost (non-finite costs drop their link, below); no value is rejected or reported.
*/
#ifndef NETSTAGE3_H
#define NETSTAGE3_H

#include "netstage_platform.h"

/* Room the host gives each of Dijkstra's three output arrays: the smaller of
   nb_ar_sup * (nb_som - 1) and 2 * nb_are (two orientations per linked pair of vertices), 0 when a
   count is 0 or less; computed in 64 bits, since the product may not fit in an int. */
static inline long long netstage3_dijkstra_room(int nb_som, int nb_are, int nb_ar_sup) {
    if (nb_som <= 1 || nb_are <= 0 || nb_ar_sup <= 0) return 0;
    long long by_pairs = (long long)nb_ar_sup * (long long)(nb_som - 1);
    long long by_links = 2LL * (long long)nb_are;
    return by_pairs < by_links ? by_pairs : by_links;
}

/* Dijkstra -- route every demand pair over a shortest path and return the links of all paths.

   lis_ar1     in, nb_are elements: first end of each network link.
   lis_ar2     in, nb_are elements: second end of each network link.
   poids       in, nb_are elements: cost of each link. A link whose cost is not finite (NaN, +inf,
               -inf) is ignored. Zero and negative costs are used as they are (see below), and a
               row carries its link's cost bit for bit (-0.0 stays -0.0). Links are undirected;
               self-links and parallel links are allowed (a self-link joins nothing).
   lis_som     in, nb_som elements: the vertex identifiers.
   lis_res1    out: first end of each returned row: a vertex of a path.
   lis_res2    out: second end of each returned row: that vertex's predecessor on the path, the
               neighbour on the origin's side.
   lis_respoi  out: cost of each returned row: the cost of the network link between the two ends
               (of parallel links, the cheapest), not a path length.
               The host allocates the three output arrays for the largest possible result,
               netstage3_dijkstra_room(nb_som, nb_are, nb_ar_sup) rows: no more than
               nb_ar_sup * (nb_som - 1) rows, and no more than two rows (one per orientation)
               per pair of vertices joined by a link. To count the rows, fill lis_res1 with an
               identifier that is no vertex: the rows written are those before the first entry
               that still holds it. Rows are written from index 0; the number
               written is not returned, and rows past the last one written keep what the host put
               there. When no pair produces a path, nothing is written.
   lis_sup1    in, nb_ar_sup elements: origin of each demand pair.
   lis_sup2    in, nb_ar_sup elements: destination of each demand pair.
   nb_som      number of vertices.
   nb_are      number of links.
   nb_ar_sup   number of demand pairs.

   Each demand pair, in the host's order, is searched from its origin with Dijkstra's algorithm,
   one vertex settled at a time, until the destination is settled. The search settles the
   unsettled vertex of smallest distance; of several at the same distance it settles the one the
   vertex order puts first. That order starts as the host's order of lis_som and, at every choice,
   is stably re-sorted by the current distances (every vertex not yet reached in the search counts
   as -1.0 and sorts first); it carries over from one demand pair to the next. So equal
   distances are decided by the searches made before, and the rows of one pair can depend on the
   pairs routed earlier in the same call.
   A vertex is reached when its distance is 0.0 or more (-0.0 included). Distances only improve
   strictly: a path of equal length never replaces the predecessor found first, and the links of
   a settled vertex are offered in the host's order. A negative cost can give a vertex a negative
   distance; such a vertex counts as unreached until a later offer replaces its distance. Settled
   vertices never change.
   When the destination is settled, its path is traced back to the origin: one row (vertex,
   predecessor, link cost) per link. A pair whose destination the search does not settle (another
   connected part, an origin equal to the destination, a pair dropped for an unknown end) adds
   nothing, and the other pairs go on.

   The rows of all paths are sorted by (lis_res1, lis_res2) ascending as signed integers, and a
   pair of ends that several paths share is written once, with the cost found by the first path
   that used it. A link used in both orientations gives two rows.
   Time: O(D * (A + V log V)) for D demand pairs over V vertices and A links, less when searches
   stop early; memory O(V + A).

   Threads: with many demand pairs and no negative cost, the library searches pairs ahead on
   threads of its own (one per further core, their copies within 1 GiB, the results not yet taken
   within about 128 MiB), and the caller's thread takes their results in the host's order (or
   searches a pair itself when no thread took it yet), searching again any pair whose ties the
   carried order would have decided otherwise. The rows are those of the pairs searched one after
   the other, as above, tie for tie. Every thread a call starts has ended when it returns. */
NETSTAGE_ENTRY(void) Dijkstra(int* lis_ar1, int* lis_ar2, double* poids, int* lis_som, int* lis_res1,
                              int* lis_res2, double* lis_respoi, int* lis_sup1, int* lis_sup2,
                              int nb_som, int nb_are, int nb_ar_sup);

#endif /* NETSTAGE3_H */
