// parallele.h -- the demands of one call routed on several threads, with the rows of one thread.
//
// What a search carries from the searches before it is the order of the vertex list, and that
// order decides a choice only where two unsettled vertices hold the smallest value. Where every
// such tie is decided as the true order would, a search settles the same vertices in the same
// order, with the same distances, predecessors and links, whatever order it started from. So:
// - the demands are searched ahead on threads of their own, each thread with its own labels and
//   order, journalling its sorts and, at each tie, the vertices tied; each thread takes the next
//   demand nobody took, as far as a window past the one the caller's thread is taking;
// - the caller's thread takes the demands in order, each from its search ahead, or searches it
//   itself when no thread took it yet. A search that met no tie and left its reached vertices on
//   values all different leaves an order that depends on no order before it: those vertices go
//   after all others by value (Ordre_dist::pose, a count per vertex). Any other journal is
//   replayed on the true order (Ordre_dist::rejoue: a relabelling, no search), checking each tie
//   as it goes: when the true order decides every tie as the thread did, the search's path is
//   appended; otherwise the replay is undone and the demand searched again with the true order.
// The rows, the carried order and every tie are those of the searches made one after the other.
// Where the true order often decides otherwise (whole-number costs, ties everywhere), the searches
// ahead are wasted work: once more than an eighth of them were made again, the rest of the call is
// searched on one thread.
#ifndef NETSTAGE3_PARALLELE_H
#define NETSTAGE3_PARALLELE_H

#include <cstddef>

#include "annexe.h"
#include "routage.h"

namespace netstage3 {

struct Parallelisme {
    // Threads that search ahead besides the caller's: 0, one per further core of the machine, as
    // many as the room allowed for their copies holds and the demands make worth it; less than 0:
    // none, every search on the caller's thread.
    int fils = 0;
    // Keep searching ahead however many searches are made again (tests).
    bool force = false;
    // Most demands searched ahead of the one the caller takes; 0: 64 per thread.
    std::size_t lot = 0;
};

// Room the threads' copies may take together, in bytes.
inline constexpr std::size_t kMemoireFils = std::size_t{1} << 30;
// Room the searches made ahead and not yet taken may hold together, in bytes (about).
inline constexpr std::size_t kMemoireFenetre = std::size_t{1} << 27;

// How the demands of a call were searched.
struct Bilan {
    std::size_t en_avance = 0;  // taken from a search ahead
    std::size_t refaites = 0;   // searched ahead, a tie decided otherwise, searched again
};

// Routes the demands in order, as Routage::route one after the other would, into liste_sortie,
// telling `suivi` (when given) each demand's path in demand order. Every thread it starts has
// ended when it returns.
Bilan route_tout(List_sommets& liste_s, List_aretes& liste_a, const List_aretes& demandes,
                 List_aretes& liste_sortie, const Parallelisme& p = {}, const Suivi* suivi = nullptr);

// The entry point Dijkstra (same arrays, same rows) with the threads chosen by p; `suivi`, when
// given, is told each path of the demands kept, in demand order.
void dijkstra(int* lis_ar1, int* lis_ar2, double* poids, int* lis_som, int* lis_res1, int* lis_res2,
              double* lis_respoi, int* lis_sup1, int* lis_sup2, int nb_som, int nb_are, int nb_ar_sup,
              const Parallelisme& p, const Suivi* suivi = nullptr);

}  // namespace netstage3

#endif  // NETSTAGE3_PARALLELE_H
