// securisation.cpp -- what a link from each point back to the main loop would secure.
//
// From every point of the main loop, in list order, a walk starts at each neighbour not yet reached.
// A walk carries running totals down by value (each point passes its own to each child) and adds,
// for a point on no loop, the point itself, and for a point on a loop, the whole loop's totals the
// first time the walks from the current main-loop point meet that loop.
#include "graphe.h"

namespace netstage2 {

void Graphe::analyse_pre_bouclage() {
    determine_boucle_principale();
    std::vector<int> boucles_secu(static_cast<std::size_t>(nb_boucles) + 1, 0);
    marques_secu_.clear();
    if (num_boucle_principale <= 0) return;
    const int id_boucle_principale = lis_boucl_id[num_boucle_principale];
    for (Point_graphe* p : points_) {
        p->id_ar_rattach = 0;
        p->rattache = false;
        p->fait = p->id_boucle == id_boucle_principale ? 1 : 0;
    }
    for (Point_graphe* p : points_) {
        // The table starts empty for every point; only the entries set since are cleared.
        for (int k : marques_secu_) boucles_secu[static_cast<std::size_t>(k)] = 0;
        marques_secu_.clear();
        if (p->voisins_rang.empty() || p->id_boucle != id_boucle_principale) continue;
        for (std::size_t i = 0; i < p->voisins_rang.size(); ++i) {
            Point_graphe* q = points_[static_cast<std::size_t>(p->voisins_rang[i])];
            if (q->fait == 0) analyse_pre_bouclage(q, q->som->id, 0, 0, 0, boucles_secu.data());
        }
    }
}

void Graphe::analyse_pre_bouclage(Point_graphe* pt, int id_arete_rattach,
                                  std::int64_t nb_sommets_secu, std::int64_t nb_sommets_sup_secu,
                                  std::int64_t som_tailles_secu, int* boucles_secu) {
    // Enters q with the totals it receives: adds q's share, stores the totals in q.
    const auto entre = [&](Point_graphe* q, std::int64_t nb, std::int64_t sup, std::int64_t tailles) {
        if (q->id_boucle == 0) {
            nb += 1;
            sup += q->som->sup;
            tailles += q->som->taille;
        } else {
            const int k = index_de_boucle(q->id_boucle);
            if (k >= 0 && boucles_secu[k] == 0) {
                nb += lis_boucl_nb_points[k];
                sup += lis_boucl_nb_points_sup[k];
                tailles += lis_boucl_somme_tailles[k];
                boucles_secu[k] = 1;
                marques_secu_.push_back(k);
            }
        }
        q->fait = 1;
        q->id_ar_rattach = id_arete_rattach;
        q->rattache = true;
        q->nb_somm_secu = nb;
        q->nb_somm_sup_secu = sup;
        q->som_tail_secu = tailles;
    };
    struct Cadre {
        Point_graphe* pt;
        std::size_t pos;
    };
    std::vector<Cadre> pile;
    entre(pt, nb_sommets_secu, nb_sommets_sup_secu, som_tailles_secu);
    pile.push_back({pt, 0});
    while (!pile.empty()) {
        Cadre& c = pile.back();
        if (c.pos == c.pt->voisins_rang.size()) {
            pile.pop_back();
            continue;
        }
        Point_graphe* parent = c.pt;
        Point_graphe* q = points_[static_cast<std::size_t>(parent->voisins_rang[c.pos++])];
        if (q->fait != 0) continue;
        entre(q, parent->nb_somm_secu, parent->nb_somm_sup_secu, parent->som_tail_secu);
        pile.push_back({q, 0});
    }
}

}  // namespace netstage2
