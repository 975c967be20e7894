// graphe_analyse.cpp -- the graph's operations on loops and the securing state: each loads the
// points into the engine, runs the engine's step, and writes the result back.
#include <algorithm>
#include <cinttypes>

#include "graphe.h"

namespace netstage2 {

// Detects loops, totals them, chooses the main loop, runs the securing walks and prints the loop
// table. The engine steps build on each other in one order: explore, normalise the labels, sum,
// choose the main loop, secure. Operations that begin part-way through it, such as
// determine_boucles, rely on the labels left by earlier calls. mise_a_jour_bouclage and
// double_boucle work differently: they call ecrit_points first, then relabel the points' own
// fields.
void Graphe::cherche_boucle() {
    if (first) cherche_boucle(first->pt_graphe);
}

void Graphe::cherche_boucle(Point_graphe* pt) {
    if (!pt) return;
    lit_points();
    // explore needs the largest loop number in use, whether held by the counter or by a point:
    // increm_boucle 2 with labels 0, 5 and 1 gives 5.
    int plus_grand = increm_boucle;
    for (Rang r = 0; r < moteur_.nb_points(); ++r) plus_grand = std::max(plus_grand, moteur_.boucle(r));
    moteur_.explore(pt->rang, plus_grand);
    moteur_.normalise_boucles();
    publie(true);
}

void Graphe::mise_a_jour_bouclage(Point_graphe* pt1, Point_graphe* pt2) {
    ecrit_points();  // this walk works on the points' fields
    const int n = ++increm_boucle;
    pt2->fait = 2;
    Point_graphe* p = pt2;
    // A point that is its own predecessor is a start point; it ends the walk even when pt1 was not
    // met, and is not relabelled here.
    while (p != pt1 && p->pt_prec_explo != p) {
        // With n = 4, meeting a point of loop 2 renumbers the whole of loop 2 to 4, so loops that
        // share a point become one. Points further along that already hold 4 skip the full scan.
        if (p->id_boucle != 0 && p->id_boucle != n) double_boucle(p->id_boucle, n);
        p->id_boucle = n;
        p = p->pt_prec_explo;
    }
    // The walk stops before pt1, so its label is merged and set separately.
    if (pt1->id_boucle != 0 && pt1->id_boucle != n) double_boucle(pt1->id_boucle, n);
    pt1->id_boucle = n;
}

// Scans all the points. A bouc1 of 0 would pull in every point on no loop, which is why the caller
// tests for 0 first.
void Graphe::double_boucle(int bouc1, int bouc2) {
    ecrit_points();
    for (Point_graphe* p : points_)
        if (p->id_boucle == bouc1) p->id_boucle = bouc2;
}

void Graphe::determine_boucles() {
    lit_points();
    moteur_.somme_boucles(false);
    publie(true);
}

void Graphe::determine_boucle_principale() {
    lit_points();
    moteur_.somme_boucles(false);
    moteur_.choisit_principale();
    publie(true);
}

void Graphe::affiche_boucle(FILE* f) const {
    std::fprintf(f, "\nil y a %d boucle(s).", nb_boucles);
    // Without a loop table only the count line is printed.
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

void Graphe::analyse_pre_bouclage() {
    lit_points();
    moteur_.somme_boucles(false);
    moteur_.choisit_principale();
    moteur_.securise(false);
    publie(true);
}

void Graphe::analyse_pre_bouclage(Point_graphe* pt, int id_arete_rattach,
                                  std::int64_t nb_sommets_secu, std::int64_t nb_sommets_sup_secu,
                                  std::int64_t som_tailles_secu, int* boucles_secu) {
    lit_points();
    moteur_.marche_secu(pt->rang, id_arete_rattach, nb_sommets_secu, nb_sommets_sup_secu,
                        som_tailles_secu, boucles_secu);
    publie(true);
}

void Graphe::reinitialise(int param1) {
    // The state starts afresh, so nothing is loaded from the points first.
    moteur_.etat_initial(param1, true);
    publie(true);
}

void Graphe::reprend_analyse(int param1) {
    reprend_analyse_en_place(param1);
    publie(true);
}

void Graphe::reprend_analyse_en_place(int param1) {
    // After etat_initial every point holds 0, or 1 with increm_boucle 1. The securing totals are
    // set to 0 by securise, which writes every record.
    moteur_.etat_initial(param1, false);
    // An empty graph has no rank 0 to start from.
    if (moteur_.nb_points() > 0) moteur_.explore(0, moteur_.increm_boucle);
    // Passing true replaces the raw labels during the summing pass, so normalise_boucles is not
    // called.
    moteur_.somme_boucles(true);
    moteur_.choisit_principale();
    moteur_.securise(true);
    publie(false);
    points_en_retard_ = true;
}

}  // namespace netstage2
