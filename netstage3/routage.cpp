// routage.cpp -- routing one demand pair: the search from its origin and the trace of its path.
#include "routage.h"

namespace netstage3 {

Routage::Routage(List_sommets& liste_s, List_aretes& liste_a, List_aretes& liste_sortie,
                 const Suivi* suivi)
    : liste_s_(liste_s), liste_a_(liste_a), liste_sortie_(liste_sortie), suivi_(suivi),
      ecrit_(2 * liste_a.taille(), 0) {}

void Routage::route(const Arete& demande) {
    cherche(demande, liste_s_, liste_a_, liste_a_.propres(), chemin_);
    ajoute(chemin_);
}

void Routage::cherche(const Arete& demande, List_sommets& liste_s, const List_aretes& liste_a,
                      Retraits& r, std::vector<Lien_chemin>& chemin) {
    chemin.clear();
    const int origine = demande.som1;
    const int destination = demande.som2;
    // Every search starts from the whole working list.
    liste_a.restaure(r);
    if (liste_a.donne_nb_aretes(r) == 0) return;
    liste_a.init_dijkstra(origine, liste_s);
    int som = liste_s.cherche_min_dist();
    if (som < 0) return;
    liste_a.donne_arete(som, liste_s, r);
    liste_s[som].fait = true;
    // The tree of the search holds one link per vertex settled after the origin.
    long long nb_arbre = 1;
    const long long limite = static_cast<long long>(liste_s.donne_nb_sommets()) - 1;
    for (;;) {
        if (som == destination) break;
        if (nb_arbre >= limite) break;
        if (liste_a.donne_nb_aretes(r) == 0) break;
        if (som < 0) break;
        liste_a.update(som, liste_s);
        som = liste_s.cherche_min_dist();
        if (som >= 0) {
            liste_a.donne_arete(som, liste_s, r);
            liste_s[som].fait = true;
            ++nb_arbre;
        }
    }
    if (som != destination) return;
    // Settled vertices point to vertices settled before them, down to the origin.
    while (som != origine) {
        const Sommet& s = liste_s[som];
        chemin.push_back(Lien_chemin{som, s.predec, s.poids, s.arete});
        som = s.predec;
    }
}

void Routage::ajoute(const std::vector<Lien_chemin>& chemin) {
    if (suivi_ && *suivi_) (*suivi_)(chemin, liste_s_);
    for (const Lien_chemin& l : chemin) {
        // The link taken out for the vertex, in the direction of the path; parallel links name the
        // same pair under different numbers, and merging keeps the first appended anyway.
        const bool nouveau = l.arete < 0 || !ecrit_[liste_a_.sens(l.arete, l.som)];
        if (!nouveau) continue;
        if (l.arete >= 0) ecrit_[liste_a_.sens(l.arete, l.som)] = 1;
        liste_sortie_.ajout_arete(Arete{l.som, l.predec, l.poids});
    }
}

}  // namespace netstage3
