// securisation.cpp -- what a link from each point back to the main loop would secure.
//
// From every point of the main loop, in list order, a walk starts at each neighbour not yet reached.
// A walk carries running totals down by value (each point passes its own to each child) and adds,
// for a point on no loop, the point itself, and for a point on a loop, the whole loop's totals the
// first time the walks from the current main-loop point meet that loop.
#include <algorithm>

#include "graphe.h"

namespace netstage2 {

void Graphe::analyse_pre_bouclage() {
    prepare_adjacence();
    charge_etat();
    somme_boucles();
    choisit_principale();
    securise();
    range_etat();
}

void Graphe::securise(bool efface_totaux) {
    const std::size_t n = points_.size();
    marques_secu_.clear();
    if (num_boucle_principale <= 0) {
        if (efface_totaux) std::fill(secu_.begin(), secu_.end(), EtatSecu{0, 0, 0, 0, 0});
        return;
    }
    boucles_secu_.assign(static_cast<std::size_t>(nb_boucles) + 1, 0);
    const int id_boucle_principale = lis_boucl_id[num_boucle_principale];
    EtatPoint* const etat = pt_.data();
    EtatSecu* const secu = secu_.data();
    for (std::size_t r = 0; r < n; ++r) {
        if (efface_totaux) {
            secu[r] = {0, 0, 0, 0, 0};
        } else {
            secu[r].rattach = 0;
            secu[r].atteint = 0;
        }
        etat[r].fait = etat[r].boucle == id_boucle_principale ? 1 : 0;
    }
    const int* const adj = adj_.data();
    const int* const debut = debut_.data();
    for (std::size_t r = 0; r < n; ++r) {
        if (etat[r].boucle != id_boucle_principale) continue;
        // The table starts empty for every point of the main loop (only walks from one set it);
        // only the entries set since are cleared.
        for (int k : marques_secu_) boucles_secu_[static_cast<std::size_t>(k)] = 0;
        marques_secu_.clear();
        for (int i = debut[r]; i < debut[r + 1]; ++i) {
            const int q = adj[i];
            if (etat[q].fait == 0) marche_secu(q, id_[static_cast<std::size_t>(q)], 0, 0, 0, boucles_secu_.data());
        }
    }
}

void Graphe::analyse_pre_bouclage(Point_graphe* pt, int id_arete_rattach,
                                  std::int64_t nb_sommets_secu, std::int64_t nb_sommets_sup_secu,
                                  std::int64_t som_tailles_secu, int* boucles_secu) {
    prepare_adjacence();
    charge_etat();
    marche_secu(pt->rang, id_arete_rattach, nb_sommets_secu, nb_sommets_sup_secu, som_tailles_secu,
                boucles_secu);
    range_etat();
}

void Graphe::marche_secu(int depart, int id_arete_rattach, std::int64_t nb_sommets_secu,
                         std::int64_t nb_sommets_sup_secu, std::int64_t som_tailles_secu,
                         int* boucles_secu) {
    const auto u = [](int r) { return static_cast<std::size_t>(r); };
    // Each point is entered at most once, so the stack never holds more than n frames.
    if (pile_.size() < points_.size()) pile_.resize(points_.size());
    EtatPoint* const etat = pt_.data();
    EtatSecu* const secu = secu_.data();
    const int* const adj = adj_.data();
    const int* const debut = debut_.data();
    Cadre* const pile = pile_.data();
    // Enters q with the totals it receives: adds q's share, stores the totals in q.
    const auto entre = [&](int q, std::int64_t nb, std::int64_t sup, std::int64_t tailles) {
        const int boucle = etat[u(q)].boucle;
        if (boucle == 0) {
            nb += 1;
            sup += sup_[u(q)];
            tailles += taille_[u(q)];
        } else {
            const int k = index_de_boucle(boucle);
            if (k >= 0 && boucles_secu[k] == 0) {
                nb += lis_boucl_nb_points[k];
                sup += lis_boucl_nb_points_sup[k];
                tailles += lis_boucl_somme_tailles[k];
                boucles_secu[k] = 1;
                marques_secu_.push_back(k);
            }
        }
        etat[u(q)].fait = 1;
        secu[u(q)] = {nb, sup, tailles, id_arete_rattach, 1};
    };
    // As in the exploration, the point being walked and its cells are kept apart from the stack.
    entre(depart, nb_sommets_secu, nb_sommets_sup_secu, som_tailles_secu);
    int q = depart;
    int pos = debut[u(q)];
    int fin = debut[u(q) + 1];
    int hauteur = 0;
    for (;;) {
        if (pos != fin) {
            const int v = adj[u(pos++)];
            if (etat[u(v)].fait != 0) continue;
            const EtatSecu& eq = secu[u(q)];
            entre(v, eq.nb, eq.sup, eq.tailles);
            pile[u(hauteur++)] = {q, pos, fin};
            q = v;
            pos = debut[u(v)];
            fin = debut[u(v) + 1];
            continue;
        }
        if (hauteur == 0) break;
        const Cadre& c = pile[u(--hauteur)];
        q = c.r;
        pos = c.pos;
        fin = c.fin;
    }
}

}  // namespace netstage2
