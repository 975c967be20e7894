// securisation.cpp -- what a link from each point back to the main loop would secure, in the engine.
//
// From every point of the main loop, in the host's order, a walk starts at each neighbour not yet reached.
// A walk carries running totals down by value (each point passes its own to each child) and adds,
// for a point on no loop, the point itself, and for a point on a loop, the whole loop's totals the
// first time the walks from the current main-loop point meet that loop.
#include <algorithm>

#include "moteur.h"

namespace netstage2 {

void Moteur::securise(bool efface_totaux) {
    const Rang n = nb_points();
    marques_secu_.clear();
    if (num_boucle_principale <= 0) {
        if (efface_totaux) std::fill(secu_.begin(), secu_.end(), Secu{});
        return;
    }
    boucles_secu_.assign(nb_boucles + 1, 0);
    const int id_boucle_principale = boucl_id[num_boucle_principale];
    for (Rang r = 0; r < n; ++r) {
        if (efface_totaux) {
            secu_[r] = Secu{};
        } else {
            secu_[r].rattach = 0;
            secu_[r].atteint = 0;
        }
        pt_[r].fait = pt_[r].boucle == id_boucle_principale ? 1 : 0;
    }
    for (Rang i = 0; i < n; ++i) {
        const Rang r = dans_ordre(i);
        if (pt_[r].boucle != id_boucle_principale) continue;
        // The table starts empty for every point of the main loop (only walks from one set it);
        // only the entries set since are cleared.
        for (int k : marques_secu_) boucles_secu_[k] = 0;
        marques_secu_.clear();
        for (Rang q : voisins(r))
            if (pt_[q].fait == 0) marche_secu(q, id_[q], 0, 0, 0, boucles_secu_.data());
    }
}

void Moteur::marche_secu(Rang depart, int id_arete_rattach, std::int64_t nb_sommets_secu,
                         std::int64_t nb_sommets_sup_secu, std::int64_t som_tailles_secu,
                         int* boucles_secu) {
    // Each point is entered at most once, so the stack never holds more than n frames.
    if (static_cast<Rang>(pile_.size()) < nb_points()) pile_.resize(nb_points());
    EtatPoint* const etat = pt_.data();
    Secu* const secu = secu_.data();
    Cadre* const pile = pile_.data();
    // Enters q with the totals it receives: adds q's share, stores the totals in q.
    const auto entre = [&](Rang q, std::int64_t nb, std::int64_t sup, std::int64_t tailles) {
        const int boucle = etat[q].boucle;
        if (boucle == 0) {
            nb += 1;
            sup += sup_[q];
            tailles += taille_[q];
        } else {
            const int k = index_de_boucle(boucle);
            if (k >= 0 && boucles_secu[k] == 0) {
                nb += boucl_nb[k];
                sup += boucl_sup[k];
                tailles += boucl_tailles[k];
                boucles_secu[k] = 1;
                marques_secu_.push_back(k);
            }
        }
        etat[q].fait = 1;
        secu[q] = {nb, sup, tailles, id_arete_rattach, 1};
    };
    // As in the exploration, the point being walked and its cells are kept apart from the stack.
    entre(depart, nb_sommets_secu, nb_sommets_sup_secu, som_tailles_secu);
    Rang q = depart;
    int pos = 0;
    int fin = nb_voisins(q);
    int hauteur = 0;
    for (;;) {
        if (pos != fin) {
            const Rang v = cellules_[static_cast<std::size_t>(plage_[q].debut + pos++)];
            if (etat[v].fait != 0) continue;
            const Secu& eq = secu[q];
            entre(v, eq.nb, eq.sup, eq.tailles);
            pile[hauteur++] = {q, pos, fin};
            q = v;
            pos = 0;
            fin = nb_voisins(v);
            continue;
        }
        if (hauteur == 0) break;
        const Cadre& c = pile[--hauteur];
        q = c.r;
        pos = c.pos;
        fin = c.fin;
    }
}

}  // namespace netstage2
