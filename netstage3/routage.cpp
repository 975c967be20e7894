// routage.cpp -- routing one demand pair: the search from its origin and the trace of its path.
#include "routage.h"

namespace netstage3 {

Routage::Routage(List_sommets& liste_s, List_aretes& liste_a, List_aretes& liste_sortie)
    : liste_s_(liste_s), liste_a_(liste_a), liste_sortie_(liste_sortie),
      ecrit_(2 * liste_a.taille(), 0) {}

void Routage::route(const Arete& demande) {
    const int origine = demande.som1;
    const int destination = demande.som2;
    // Every search starts from the whole working list.
    liste_a_.restaure();
    if (liste_a_.donne_nb_aretes() == 0) return;
    liste_a_.init_dijkstra(origine, liste_s_);
    int som = liste_s_.cherche_min_dist();
    if (som < 0) return;
    liste_a_.donne_arete(som, liste_s_);
    liste_s_[som].fait = true;
    // The tree of the search holds one link per vertex settled after the origin.
    long long nb_arbre = 1;
    const long long limite = static_cast<long long>(liste_s_.donne_nb_sommets()) - 1;
    for (;;) {
        if (som == destination) break;
        if (nb_arbre >= limite) break;
        if (liste_a_.donne_nb_aretes() == 0) break;
        if (som < 0) break;
        liste_a_.update(som, liste_s_);
        som = liste_s_.cherche_min_dist();
        if (som >= 0) {
            liste_a_.donne_arete(som, liste_s_);
            liste_s_[som].fait = true;
            ++nb_arbre;
        }
    }
    if (som != destination) return;
    // Settled vertices point to vertices settled before them, down to the origin.
    while (som != origine) {
        const Sommet& s = liste_s_[som];
        // The link taken out for som, in the direction of the path; parallel links name the same
        // pair under different numbers, and merging keeps the first appended anyway.
        const bool nouveau = s.arete < 0 || !ecrit_[liste_a_.sens(s.arete, som)];
        if (nouveau) {
            if (s.arete >= 0) ecrit_[liste_a_.sens(s.arete, som)] = 1;
            liste_sortie_.ajout_arete(Arete{som, s.predec, s.poids});
        }
        som = s.predec;
    }
}

}  // namespace netstage3
