// boucles.cpp -- loop detection, loop sums and the choice of the main loop.
//
// The exploration is a depth-first walk from one point. When a point comes to a neighbour that has
// been entered, has not closed a loop, is not the point it was entered from and was not entered
// from it, the link closes a loop: a new loop number n is handed out and the walk up the chain of
// first entries, from the point being explored until the neighbour or the start point, puts every
// point it passes on n, each loop it meets being merged into n whole.
//
// That closing walk is done without passing every point of what is already one loop: loop numbers
// are a union-find whose classes take the newest number, and points are grouped into runs
// (connected pieces of the tree of first entries whose points share a loop), so the walk jumps from
// a point on a loop to the top of its run. It stops inside a run exactly when the neighbour lies on
// the path it jumps over; the neighbour is then on the exploration stack (the chain of first
// entries of the point being explored is the stack) between the run's top and the point, by depth.
// Each point on no loop is passed once and each run jump merges two runs, so all closing walks of
// one exploration cost about the number of points plus the number of loops closed.
#include <algorithm>
#include <cinttypes>
#include <utility>

#include "graphe.h"

namespace netstage2 {

int Graphe::numero_boucle(int brut) {
    if (brut <= 0 || static_cast<std::size_t>(brut) >= boucle_parent_.size()) return brut;
    int b = brut;
    while (boucle_parent_[static_cast<std::size_t>(b)] != b) {
        int& p = boucle_parent_[static_cast<std::size_t>(b)];
        p = boucle_parent_[static_cast<std::size_t>(p)];
        b = p;
    }
    return boucle_nom_[static_cast<std::size_t>(b)];
}

void Graphe::fusionne_boucles(int c, int n) {
    if (c <= 0 || static_cast<std::size_t>(c) >= boucle_parent_.size()) return;  // not a loop number
    auto racine = [this](int b) {
        while (boucle_parent_[static_cast<std::size_t>(b)] != b) b = boucle_parent_[static_cast<std::size_t>(b)];
        return b;
    };
    int rc = racine(c);
    int rn = racine(n);
    if (rc == rn) return;
    if (boucle_taille_[static_cast<std::size_t>(rc)] > boucle_taille_[static_cast<std::size_t>(rn)]) std::swap(rc, rn);
    boucle_parent_[static_cast<std::size_t>(rc)] = rn;
    boucle_taille_[static_cast<std::size_t>(rn)] += boucle_taille_[static_cast<std::size_t>(rc)];
    boucle_nom_[static_cast<std::size_t>(rn)] = n;
}

int Graphe::racine_troncon(int r) {
    while (pt_[static_cast<std::size_t>(r)].tr_parent != r) {
        int& p = pt_[static_cast<std::size_t>(r)].tr_parent;
        p = pt_[static_cast<std::size_t>(p)].tr_parent;
        r = p;
    }
    return r;
}

void Graphe::joint_troncons(int a, int b) {
    int ra = racine_troncon(a);
    int rb = racine_troncon(b);
    if (ra == rb) return;
    const int ha = pt_[static_cast<std::size_t>(ra)].tr_haut;
    const int hb = pt_[static_cast<std::size_t>(rb)].tr_haut;
    const int haut = pt_[static_cast<std::size_t>(ha)].profondeur <= pt_[static_cast<std::size_t>(hb)].profondeur ? ha : hb;
    if (pt_[static_cast<std::size_t>(ra)].tr_taille > pt_[static_cast<std::size_t>(rb)].tr_taille) std::swap(ra, rb);
    pt_[static_cast<std::size_t>(ra)].tr_parent = rb;
    pt_[static_cast<std::size_t>(rb)].tr_taille += pt_[static_cast<std::size_t>(ra)].tr_taille;
    pt_[static_cast<std::size_t>(rb)].tr_haut = haut;
}

void Graphe::cherche_boucle() {
    if (first) cherche_boucle(first->pt_graphe);
}

void Graphe::cherche_boucle(Point_graphe* pt) {
    if (!pt) return;
    prepare_adjacence();
    charge_etat();
    int plus_grand = increm_boucle;
    for (const EtatPoint& e : pt_) plus_grand = std::max(plus_grand, e.boucle);
    explore(pt->rang, plus_grand);
    normalise_boucles();
    range_etat();
}

void Graphe::explore(int depart, int plus_grand) {
    // Every loop number in use is its own class (numbers above increm_boucle too, should a point
    // carry one); every point is a run of its own.
    const std::size_t nb_num = static_cast<std::size_t>(plus_grand) + 1;
    boucle_parent_.resize(nb_num);
    boucle_taille_.assign(nb_num, 1);
    boucle_nom_.resize(nb_num);
    for (std::size_t b = 0; b < nb_num; ++b) boucle_parent_[b] = boucle_nom_[b] = static_cast<int>(b);
    // A point's run, depth and stack flag are set when it is entered; only entered points are
    // ever walked by a closing walk.
    const std::size_t n = points_.size();
    pt_.resize(n);
    // Each point is entered at most once, so the stack never holds more than n frames.
    if (pile_.size() < n) pile_.resize(n);
    EtatPoint* const etat = pt_.data();
    const int* const adj = adj_.data();
    const int* const debut = debut_.data();
    Cadre* const pile = pile_.data();
    const auto u = [](int r) { return static_cast<std::size_t>(r); };
    const auto entre = [etat, u](int v, int profondeur) {
        EtatPoint& e = etat[u(v)];
        e.fait = 1;
        e.tr_parent = e.tr_haut = v;
        e.tr_taille = 1;
        e.profondeur = profondeur;
        e.sur_pile = 1;
    };

    // The point being explored, the position of its next cell and the end of its cells are kept
    // apart from the stack, which holds the same for every point below it on the chain of first
    // entries; a point's depth is the number of frames below it. The recursion this walk replaces
    // tests a neighbour once more when the exploration entered from it returns; that test never
    // closes a loop (the neighbour was entered from the point, and a point's first entry is set
    // once), so it is not made.
    entre(depart, 0);
    int pt = depart;
    int prec_pt = etat[u(pt)].prec;
    int pos = debut[u(pt)];
    int fin = debut[u(pt) + 1];
    int hauteur = 0;
    for (;;) {
        if (pos != fin) {
            const int v = adj[u(pos++)];
            EtatPoint& ev = etat[u(v)];
            if (ev.fait == 0) {
                ev.prec = pt;
                pile[u(hauteur)] = {pt, pos, fin};
                entre(v, ++hauteur);
                prec_pt = pt;
                pt = v;
                pos = debut[u(v)];
                fin = debut[u(v) + 1];
                continue;
            }
            if (ev.fait != 1) continue;
            const bool ferme = ids_uniques_ ? v != prec_pt && pt != ev.prec
                                            : id_[u(v)] != id_[u(prec_pt)] && id_[u(pt)] != id_[u(ev.prec)];
            if (ferme) ferme_boucle(v, pt);
            continue;
        }
        etat[u(pt)].sur_pile = 0;
        if (hauteur == 0) break;
        const Cadre& c = pile[u(--hauteur)];
        pt = c.r;
        pos = c.pos;
        fin = c.fin;
        prec_pt = etat[u(pt)].prec;
    }
}

void Graphe::ferme_boucle(int r1, int r2) {
    const auto u = [](int r) { return static_cast<std::size_t>(r); };
    const int n = ++increm_boucle;
    if (static_cast<std::size_t>(n) >= boucle_parent_.size()) {
        boucle_parent_.push_back(n);
        boucle_taille_.push_back(1);
        boucle_nom_.push_back(n);
    }
    pt_[u(r2)].fait = 2;

    int dernier = -1;  // the last point given n; its first entry came from p
    int p = r2;
    while (p != r1 && pt_[u(p)].prec != p) {
        const int c = numero_boucle(pt_[u(p)].boucle);
        if (c == 0) {
            pt_[u(p)].boucle = n;
            if (dernier >= 0) joint_troncons(p, dernier);
            dernier = p;
            p = pt_[u(p)].prec;
            continue;
        }
        if (c != n) fusionne_boucles(c, n);
        if (dernier >= 0) joint_troncons(p, dernier);
        const int t = pt_[u(racine_troncon(p))].tr_haut;
        if (pt_[u(r1)].sur_pile && pt_[u(t)].profondeur <= pt_[u(r1)].profondeur &&
            pt_[u(r1)].profondeur <= pt_[u(p)].profondeur) {
            dernier = -1;  // r1 is in the run already
            break;
        }
        dernier = t;
        if (pt_[u(t)].prec == t) break;
        p = pt_[u(t)].prec;
    }
    const int c1 = numero_boucle(pt_[u(r1)].boucle);
    if (c1 == 0)
        pt_[u(r1)].boucle = n;
    else if (c1 != n)
        fusionne_boucles(c1, n);
    if (dernier >= 0 && pt_[u(dernier)].prec == r1) joint_troncons(r1, dernier);
}

void Graphe::normalise_boucles() {
    for (EtatPoint& e : pt_) e.boucle = numero_boucle(e.boucle);
}

void Graphe::mise_a_jour_bouclage(Point_graphe* pt1, Point_graphe* pt2) {
    ecrit_points();  // this walk works on the points' fields
    const int n = ++increm_boucle;
    pt2->fait = 2;
    Point_graphe* p = pt2;
    while (p != pt1 && p->pt_prec_explo != p) {
        if (p->id_boucle != 0 && p->id_boucle != n) double_boucle(p->id_boucle, n);
        p->id_boucle = n;
        p = p->pt_prec_explo;
    }
    if (pt1->id_boucle != 0 && pt1->id_boucle != n) double_boucle(pt1->id_boucle, n);
    pt1->id_boucle = n;
}

void Graphe::double_boucle(int bouc1, int bouc2) {
    ecrit_points();
    for (Point_graphe* p : points_)
        if (p->id_boucle == bouc1) p->id_boucle = bouc2;
}

int Graphe::index_de_boucle(int numero) const {
    if (numero < 0 || static_cast<std::size_t>(numero) >= index_boucle_.size()) return -1;
    return index_boucle_[static_cast<std::size_t>(numero)];
}

void Graphe::determine_boucles() {
    charge_etat();
    somme_boucles();
    range_etat();
}

void Graphe::determine_boucle_principale() {
    charge_etat();
    somme_boucles();
    choisit_principale();
    range_etat();
}

void Graphe::somme_boucles(bool normalise) {
    if (increm_boucle == 0) {
        // No loop number was handed out: every raw label is its own number.
        normalise = false;
        trier();
        for (std::size_t r = 0; r < points_.size(); ++r) {
            if (points_[r]->list_voisins->nb_sommets > 1) {
                pt_[r].boucle = 1;
                increm_boucle = 1;
                break;
            }
        }
    }
    const std::size_t nb_num = static_cast<std::size_t>(increm_boucle) + 1;
    std::vector<int>& nb = somme_nb_;
    std::vector<std::int64_t>& sup = somme_sup_;
    std::vector<std::int64_t>& tailles = somme_tailles_;
    nb.assign(nb_num, 0);
    sup.assign(nb_num, 0);
    tailles.assign(nb_num, 0);
    // The loop number of every raw label up to increm_boucle, looked up once per label.
    std::vector<int>& nom = somme_nom_;
    if (normalise) {
        nom.resize(nb_num);
        for (std::size_t b = 0; b < nb_num; ++b) nom[b] = numero_boucle(static_cast<int>(b));
    }
    EtatPoint* const etat = pt_.data();
    for (std::size_t r = 0; r < points_.size(); ++r) {
        int b = etat[r].boucle;
        if (normalise) {
            b = b >= 0 && b <= increm_boucle ? nom[static_cast<std::size_t>(b)] : numero_boucle(b);
            etat[r].boucle = b;
        }
        if (b < 0 || b > increm_boucle) continue;
        ++nb[static_cast<std::size_t>(b)];
        sup[static_cast<std::size_t>(b)] += sup_[r];
        tailles[static_cast<std::size_t>(b)] += taille_[r];
    }
    nb_boucles = 0;
    for (std::size_t b = 1; b < nb_num; ++b)
        if (nb[b] > 0) ++nb_boucles;

    libere_tableaux();
    const std::size_t nb_index = static_cast<std::size_t>(nb_boucles) + 1;
    lis_boucl_nb_points = new int[nb_index];
    lis_boucl_id = new int[nb_index];
    lis_boucl_nb_points_sup = new std::int64_t[nb_index];
    lis_boucl_somme_tailles = new std::int64_t[nb_index];
    lis_boucl_nb_points[0] = nb[0];
    lis_boucl_id[0] = 0;
    lis_boucl_nb_points_sup[0] = sup[0];
    lis_boucl_somme_tailles[0] = tailles[0];
    index_boucle_.assign(nb_num, -1);
    index_boucle_[0] = 0;
    std::size_t k = 1;
    for (std::size_t b = 1; b < nb_num; ++b) {
        if (nb[b] == 0) continue;
        lis_boucl_nb_points[k] = nb[b];
        lis_boucl_id[k] = static_cast<int>(b);
        lis_boucl_nb_points_sup[k] = sup[b];
        lis_boucl_somme_tailles[k] = tailles[b];
        index_boucle_[b] = static_cast<int>(k);
        ++k;
    }
}

void Graphe::choisit_principale() {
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
    garde_max([this](int k) { return lis_boucl_nb_points_sup[k]; });
    if (candidates.size() <= 1) {
        if (candidates.size() == 1) num_boucle_principale = candidates[0];
        return;
    }
    garde_max([this](int k) { return lis_boucl_somme_tailles[k]; });
    if (candidates.size() <= 1) {
        if (candidates.size() == 1) num_boucle_principale = candidates[0];
        return;
    }
    garde_max([this](int k) { return lis_boucl_nb_points[k]; });
    if (!candidates.empty()) num_boucle_principale = candidates[0];
}

void Graphe::affiche_boucle(FILE* f) const {
    std::fprintf(f, "\nil y a %d boucle(s).", nb_boucles);
    if (!lis_boucl_nb_points) return;
    std::fprintf(f, "\nhors boucle : %d points / %" PRId64 " points sup / somme des tailles = %" PRId64,
                 lis_boucl_nb_points[0], lis_boucl_nb_points_sup[0], lis_boucl_somme_tailles[0]);
    for (int k = 1; k <= nb_boucles; ++k)
        std::fprintf(f,
                     "\nboucle n\xb0 %d : id = %d / %d points / %" PRId64
                     " points sup / somme des tailles = %" PRId64,
                     k, lis_boucl_id[k], lis_boucl_nb_points[k], lis_boucl_nb_points_sup[k],
                     lis_boucl_somme_tailles[k]);
    std::fprintf(f, "\nboucle principale : num = %d / id = %d", num_boucle_principale,
                 lis_boucl_id[num_boucle_principale]);
}

}  // namespace netstage2
