// boucles.cpp -- loop detection, loop sums and the choice of the main loop, in the engine.
//
// The exploration is a depth-first walk from one point. When a point comes to a neighbour whose own
// exploration has not returned yet (the point itself or a point below it on the stack), that is not
// the point it was entered from and was not entered from it, the link closes a loop: a new loop
// number n is handed out and the walk up the chain of first entries, from the point being explored
// to the neighbour, puts every point it passes on n, each loop it meets being merged into n whole.
// A link from a point to itself closes a loop only while the point has closed none (its state is
// still 1), and never at the start point. So every loop closed is a cycle of the current links,
// and the loops are exactly the two-edge-connected pieces of the explored part (repeated links
// between two points count once: a link back to the point entered from never closes).
//
// That closing walk is done without passing every point of what is already one loop: loop numbers
// are a union-find whose sets take the newest number, and points are grouped into runs (connected
// pieces of the tree of first entries whose points share a loop), so the walk jumps from a point
// on a loop to the top of its run. It stops inside a run exactly when the neighbour lies on the
// path it jumps over; the neighbour is then on the exploration stack (the chain of first entries
// of the point being explored is the stack) between the run's top and the point, by depth. Each
// point on no loop is passed once and each run jump merges two runs, so all closing walks of one
// exploration cost about the number of points plus the number of loops closed.
#include <algorithm>

#include "moteur.h"

namespace netstage2 {

int Moteur::numero_boucle(int brut) {
    if (brut <= 0 || brut >= boucles_.count()) return brut;
    return nom_boucle_[boucles_.find(brut)];
}

void Moteur::fusionne_boucles(int c, int n) {
    if (c <= 0 || c >= boucles_.count()) return;  // not a loop number
    const int rc = boucles_.find(c), rn = boucles_.find(n);
    if (rc == rn) return;
    nom_boucle_[boucles_.unite_roots(rc, rn)] = n;
}

void Moteur::joint_troncons(Rang a, Rang b) {
    const Rang ra = troncons_.find(a), rb = troncons_.find(b);
    if (ra == rb) return;
    const Rang ha = haut_[ra], hb = haut_[rb];
    const Rang haut = pt_[ha].profondeur <= pt_[hb].profondeur ? ha : hb;
    haut_[troncons_.unite_roots(ra, rb)] = haut;
}

void Moteur::explore(Rang depart, int plus_grand) {
    // Every loop number in use is its own set (numbers above increm_boucle too, should a point
    // carry one), and so is every number the exploration can hand out: each cell closes at most
    // one loop. Every point is a run of its own.
    const int nb_num = plus_grand + 1 + static_cast<int>(nb_cellules_);
    boucles_.reset(nb_num);
    nom_boucle_.resize(nb_num);
    for (int b = 0; b < nb_num; ++b) nom_boucle_[b] = b;
    const Rang n = nb_points();
    troncons_.reset(n);
    haut_.resize(n);
    pt_.resize(n);
    // Each point is entered at most once, so the stack never holds more than n frames.
    if (static_cast<Rang>(pile_.size()) < n) pile_.resize(n);
    EtatPoint* const etat = pt_.data();
    Cadre* const pile = pile_.data();
    const auto entre = [this, etat](Rang v, int profondeur) {
        EtatPoint& e = etat[v];
        e.fait = 1;
        e.profondeur = profondeur;
        e.sur_pile = 1;
        haut_[v] = v;
    };
    const auto debut = [this](Rang v) { return cellules_.data() + plage_[v].debut; };

    // The point being explored, the position of its next cell and the end of its cells are kept
    // apart from the stack, which holds the same for every point below it on the chain of first
    // entries; a point's depth is the number of frames below it. The recursion this walk replaces
    // tests a neighbour once more when the exploration entered from it returns; that test never
    // closes a loop (the neighbour was entered from the point, and a point's first entry is set
    // once), so it is not made.
    entre(depart, 0);
    Rang pt = depart;
    Rang prec_pt = etat[pt].prec;
    int pos = 0;
    int fin = nb_voisins(pt);
    int hauteur = 0;
    for (;;) {
        if (pos != fin) {
            const Rang v = debut(pt)[pos++];
            EtatPoint& ev = etat[v];
            if (ev.fait == 0) {
                ev.prec = pt;
                pile[hauteur] = {pt, pos, fin};
                entre(v, ++hauteur);
                prec_pt = pt;
                pt = v;
                pos = 0;
                fin = nb_voisins(v);
                continue;
            }
            // Only a neighbour still on the stack closes a loop; a self-link only while the point
            // has closed none.
            if (v == pt ? ev.fait != 1 : ev.sur_pile == 0) continue;
            const bool ferme = ids_uniques_ ? v != prec_pt && pt != ev.prec
                                            : id_[v] != id_[prec_pt] && id_[pt] != id_[ev.prec];
            if (ferme) ferme_boucle(v, pt);
            continue;
        }
        etat[pt].sur_pile = 0;
        if (hauteur == 0) break;
        const Cadre& c = pile[--hauteur];
        pt = c.r;
        pos = c.pos;
        fin = c.fin;
        prec_pt = etat[pt].prec;
    }
}

void Moteur::ferme_boucle(Rang r1, Rang r2) {
    const int n = ++increm_boucle;
    pt_[r2].fait = 2;

    Rang dernier = -1;  // the last point given n; its first entry came from p
    Rang p = r2;
    while (p != r1 && pt_[p].prec != p) {
        const int c = numero_boucle(pt_[p].boucle);
        if (c == 0) {
            pt_[p].boucle = n;
            if (dernier >= 0) joint_troncons(p, dernier);
            dernier = p;
            p = pt_[p].prec;
            continue;
        }
        if (c != n) fusionne_boucles(c, n);
        if (dernier >= 0) joint_troncons(p, dernier);
        const Rang t = haut_[troncons_.find(p)];
        if (pt_[r1].sur_pile && pt_[t].profondeur <= pt_[r1].profondeur &&
            pt_[r1].profondeur <= pt_[p].profondeur) {
            dernier = -1;  // r1 is in the run already
            break;
        }
        dernier = t;
        if (pt_[t].prec == t) break;
        p = pt_[t].prec;
    }
    const int c1 = numero_boucle(pt_[r1].boucle);
    if (c1 == 0)
        pt_[r1].boucle = n;
    else if (c1 != n)
        fusionne_boucles(c1, n);
    if (dernier >= 0 && pt_[dernier].prec == r1) joint_troncons(r1, dernier);
}

void Moteur::normalise_boucles() {
    for (EtatPoint& e : pt_) e.boucle = numero_boucle(e.boucle);
}

int Moteur::index_de_boucle(int numero) const {
    if (numero < 0 || numero >= static_cast<int>(index_boucle_.size())) return -1;
    return index_boucle_[numero];
}

void Moteur::somme_boucles(bool normalise) {
    const Rang n = nb_points();
    if (increm_boucle == 0) {
        // No loop number was handed out: every raw label is its own number. The first point with
        // two cells or more, in the host's order, becomes a loop by itself.
        normalise = false;
        for (Rang i = 0; i < n; ++i) {
            const Rang r = dans_ordre(i);
            if (nb_voisins(r) > 1) {
                pt_[r].boucle = 1;
                increm_boucle = 1;
                break;
            }
        }
    }
    const int nb_num = increm_boucle + 1;
    std::vector<int> nb(nb_num, 0);
    std::vector<std::int64_t> sup(nb_num, 0), tailles(nb_num, 0);
    // The loop number of every raw label up to increm_boucle, looked up once per label.
    if (normalise) {
        somme_nom_.resize(nb_num);
        for (int b = 0; b < nb_num; ++b) somme_nom_[b] = numero_boucle(b);
    }
    for (Rang r = 0; r < n; ++r) {
        int b = pt_[r].boucle;
        if (normalise) {
            b = b >= 0 && b <= increm_boucle ? somme_nom_[b] : numero_boucle(b);
            pt_[r].boucle = b;
        }
        if (b < 0 || b > increm_boucle) continue;
        ++nb[b];
        sup[b] += sup_[r];
        tailles[b] += taille_[r];
    }
    nb_boucles = 0;
    for (int b = 1; b < nb_num; ++b)
        if (nb[b] > 0) ++nb_boucles;

    boucl_nb.assign(nb_boucles + 1, 0);
    boucl_id.assign(nb_boucles + 1, 0);
    boucl_sup.assign(nb_boucles + 1, 0);
    boucl_tailles.assign(nb_boucles + 1, 0);
    boucl_nb[0] = nb[0];
    boucl_sup[0] = sup[0];
    boucl_tailles[0] = tailles[0];
    index_boucle_.assign(nb_num, -1);
    index_boucle_[0] = 0;
    int k = 1;
    for (int b = 1; b < nb_num; ++b) {
        if (nb[b] == 0) continue;
        boucl_nb[k] = nb[b];
        boucl_id[k] = b;
        boucl_sup[k] = sup[b];
        boucl_tailles[k] = tailles[b];
        index_boucle_[b] = k;
        ++k;
    }
}

void Moteur::choisit_principale() {
    if (nb_boucles == 0) return;
    if (nb_boucles == 1) {
        num_boucle_principale = 1;
        return;
    }
    // Criterion after criterion over the loops still tied: most sup, largest taille, most points.
    // Each maximum starts at 0 and only a strictly greater value raises it. A loop alone at the
    // maximum wins; no loop at it (all values negative) means no main loop; loops still tied after
    // the point counts leave the first of them, by index.
    std::vector<int> candidates;
    for (int k = 1; k <= nb_boucles; ++k) candidates.push_back(k);
    const auto garde_max = [&candidates](auto valeur) {
        decltype(valeur(1)) max = 0;
        for (int k : candidates)
            if (valeur(k) > max) max = valeur(k);
        std::vector<int> restent;
        for (int k : candidates)
            if (valeur(k) == max) restent.push_back(k);
        candidates.swap(restent);
    };
    garde_max([this](int k) { return boucl_sup[k]; });
    if (candidates.size() <= 1) {
        if (candidates.size() == 1) num_boucle_principale = candidates[0];
        return;
    }
    garde_max([this](int k) { return boucl_tailles[k]; });
    if (candidates.size() <= 1) {
        if (candidates.size() == 1) num_boucle_principale = candidates[0];
        return;
    }
    garde_max([this](int k) { return boucl_nb[k]; });
    if (!candidates.empty()) num_boucle_principale = candidates[0];
}

}  // namespace netstage2
