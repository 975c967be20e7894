// reference.h -- the looping computation written the plain way, as an oracle for the fast library.
//
// ref2::Bouclage takes the same arguments as the exported Bouclage and must write the same rows.
// Everything in it is the direct form: doubly linked lists walked from first to last, first-match
// lookups by walking, recursive depth-first walks, a merge of loop numbers that walks every point,
// bubble sorts, and a full rebuild of the graph and the candidates after every added link. It is
// quadratic and recurses one level per point on purpose: keep its inputs to a few thousand points.
//
// The mended faults are part of it (see Decisions); Bouclage_avec lets a test switch one of them back
// to its unmended form, to show that the random cases are sensitive to it.
#ifndef NETSTAGE2_REFERENCE_H
#define NETSTAGE2_REFERENCE_H

#include <utility>
#include <vector>

namespace ref2 {

struct Decisions {
    // A neighbour closes a loop with the point being explored when its own exploration has not
    // returned yet (the point itself or an ancestor on the current path), it is not the point's
    // pt_prec_explo and the point is not its pt_prec_explo; a self-link closes only while the
    // point's fait is 1 (unmended: any neighbour whose fait is 1, which misses a cycle through a
    // point that has already closed one and lets a finished descendant close a walk up to the start
    // point, putting on the loop points that lie on no cycle).
    bool fermeture_sur_chemin = true;
    // Main loop: when loops still tie after the sup, taille and point-count criteria, the first of the
    // tied loops is chosen (unmended: index 1, tied or not).
    bool premier_ex_aequo = true;
    // Attachments compare as (reached by the securing walk, identifier), so a branch whose first
    // vertex has identifier 0 differs from the main loop (unmended: the identifier alone).
    bool rattachement_atteint = true;
    // A candidate end without a point in the graph makes the candidate unavailable (unmended: the end
    // resolves to the graph's last point).
    bool extremite_absente = true;
    // NaN scores sort below every number (unmended: a plain `>` comparison, which never exchanges a
    // NaN with its neighbour, so a NaN stays where it is and blocks the numbers around it).
    bool nan_en_bas = true;
    // Sums of sup and taille are 64-bit (unmended: they wrap modulo 2^32).
    bool sommes_64 = true;
};

// What a run went through, for tests that check that their random cases reach the situations that
// matter. Counts add up over the runs given the same record.
struct Mesures {
    long iterations = 0;             // links added
    long meilleur_ex_aequo = 0;      // added links whose score another available candidate shares
    long scores_nan = 0;             // scored candidates whose score is NaN
    long boucles_ex_aequo = 0;       // main-loop choices left with two or more loops tied
    long extremites_absentes = 0;    // candidates built with an end that has no point
    long sous_reseaux_sans_point = 0;  // sub-networks of more than two vertices without a point
};

// The loop number of every point after the exploration alone (cherche_boucle), in point order, of
// the graph of `liens` (pairs of identifiers, all points with sup 0 and taille 0, every link
// selected): the points are numbered in order of first appearance on the links, as the graph does.
std::vector<int> boucles_explorees(const std::vector<std::pair<int, int>>& liens,
                                   const Decisions& decisions = Decisions{});

void Bouclage(int* tab_som_id, int* tab_som_sup, int* tab_som_tail, int* tab_ar_graph_cours_id1,
              int* tab_ar_graph_cours_id2, double* tab_ar_graph_cours_poi, int* tab_ar_disp_id1,
              int* tab_ar_disp_id2, double* tab_ar_disp_poi, int* tab_ar_sortie_id1,
              int* tab_ar_sortie_id2, double* tab_ar_sortie_poi, int* tab_param_bouclage, int nb_som,
              int nb_ar_graph_cours, int nb_ar_disp);

void Bouclage_avec(const Decisions& decisions, int* tab_som_id, int* tab_som_sup, int* tab_som_tail,
                   int* tab_ar_graph_cours_id1, int* tab_ar_graph_cours_id2,
                   double* tab_ar_graph_cours_poi, int* tab_ar_disp_id1, int* tab_ar_disp_id2,
                   double* tab_ar_disp_poi, int* tab_ar_sortie_id1, int* tab_ar_sortie_id2,
                   double* tab_ar_sortie_poi, int* tab_param_bouclage, int nb_som,
                   int nb_ar_graph_cours, int nb_ar_disp, Mesures* mesures = nullptr);

}  // namespace ref2

#endif  // NETSTAGE2_REFERENCE_H
