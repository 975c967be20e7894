// routage.h -- routing one demand pair: the search from its origin and the trace of its path.
#ifndef NETSTAGE3_ROUTAGE_H
#define NETSTAGE3_ROUTAGE_H

#include <cstddef>
#include <functional>
#include <vector>

#include "annexe.h"

namespace netstage3 {

// One link of a traced path: the vertex, its predecessor, the link's cost and its number in the
// working list (-1: none).
struct Lien_chemin {
    int som;
    int predec;
    double poids;
    int arete;
};

// Told each demand's path, in demand order, as it is appended to the output (empty: not routed),
// with the vertex list its vertices are numbered in.
using Suivi = std::function<void(const std::vector<Lien_chemin>& chemin, const List_sommets& liste_s)>;

// The searches of one call share the vertex list (whose order carries over from one search to the
// next), the working link list and the output list.
class Routage {
public:
    Routage(List_sommets& liste_s, List_aretes& liste_a, List_aretes& liste_sortie,
            const Suivi* suivi = nullptr);

    // Searches from the demand's origin until its destination is settled (or the search can go no
    // further), then appends to the output the links of the path, from the destination back to the
    // origin, as (vertex, predecessor, cost of the link between them). A pair (vertex,
    // predecessor) already in the output is not appended again: merging keeps the first anyway.
    void route(const Arete& demande);
    // Appends a path found by cherche, as route appends its own.
    void ajoute(const std::vector<Lien_chemin>& chemin);

    // The search of route on labels and a state of its own (liste_s's order decides its ties):
    // the path from the destination back to the origin into `chemin`, empty when the destination
    // is not settled.
    static void cherche(const Arete& demande, List_sommets& liste_s, const List_aretes& liste_a,
                        Retraits& r, std::vector<Lien_chemin>& chemin);

private:
    List_sommets& liste_s_;
    List_aretes& liste_a_;
    List_aretes& liste_sortie_;
    const Suivi* suivi_;
    // Per link and direction (List_aretes::sens): already in the output.
    std::vector<char> ecrit_;
    std::vector<Lien_chemin> chemin_;  // scratch of route
};

}  // namespace netstage3

#endif  // NETSTAGE3_ROUTAGE_H
