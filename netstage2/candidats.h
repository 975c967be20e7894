// candidats.h -- the candidate links of one sub-network: the host's available links whose two ends
// lie in it, pointing into the sub-network's graph, with what each would secure and its score.
#ifndef NETSTAGE2_CANDIDATS_H
#define NETSTAGE2_CANDIDATS_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "graphe.h"
#include "listes.h"
#include "tournoi.h"

namespace netstage2 {

struct Arete_bis {
    // The ends are the graph's points for pt_id1 and pt_id2 (cherche_pt_graphe). A candidate with an
    // end that has no point in the graph is never available.
    Arete_bis(int pt_id1, int pt_id2, double poi, Graphe* graph);

    Point_graphe* pt1;
    Point_graphe* pt2;
    double poids;
    int ok = 0;  // 1: joins two branches, or a branch and the main loop
    std::int64_t nb_somm_secu = 0;
    std::int64_t nb_somm_sup_secu = 0;
    std::int64_t som_tail_secu = 0;
    double truc = 0.0;  // the score, set by calcule_truc
    bool extremites_connues;  // both ends have a point with their identifier
};

struct Elt_arete_bis {
    Elt_arete_bis(int pt_id1, int pt_id2, double poi, Graphe* graph)
        : art_bis(new Arete_bis(pt_id1, pt_id2, poi, graph)) {}
    ~Elt_arete_bis() { delete art_bis; }
    Elt_arete_bis(const Elt_arete_bis&) = delete;
    Elt_arete_bis& operator=(const Elt_arete_bis&) = delete;

    Arete_bis* art_bis;
    Elt_arete_bis* prec = nullptr;
    Elt_arete_bis* suiv = nullptr;
};

class List_aretes_bis {
public:
    List_aretes_bis() = default;
    // The available links i (0 <= i < nb_art_bis, in index order) whose two ends both have a vertex
    // of list_somm in sub-network id_sr.
    List_aretes_bis(const int* lis_pt_id1, const int* lis_pt_id2, const double* lis_poi,
                    int nb_art_bis, List_sommets* list_somm, Graphe* graph, int id_sr);
    // The available links of the given indices, in that order (a sub-network's share, chosen by
    // the caller with the same membership rule).
    List_aretes_bis(const int* lis_pt_id1, const int* lis_pt_id2, const double* lis_poi,
                    const std::vector<int>& indices, Graphe* graph);
    ~List_aretes_bis();
    List_aretes_bis(const List_aretes_bis&) = delete;
    List_aretes_bis& operator=(const List_aretes_bis&) = delete;

    void ajout_arete(int pt_id1, int pt_id2, double poi, Graphe* graph);
    // Marks each candidate available or not from the analysed graph and sets its gains; a candidate
    // whose ends differ in attachment but are already neighbours is left as it is.
    void mise_a_jour_bouclage(Graphe* graph);
    // truc: the points secured (entry 7 equal to 1) or their taille sum, divided by the weight when
    // entry 10 is not 0.
    void calcule_truc(const int* list_param_bouclage);
    // calcule_truc, then ascending truc by rang_inferieur, equal scores in list order.
    void trier(const int* list_param_bouclage);
    bool reste_aretes_disp() const;
    // "il y a %d arete(s).", the heading, then one line per available candidate; no final line break.
    void affiche(FILE* f) const;

    int nb_aretes_bis = 0;
    Elt_arete_bis* first = nullptr;
    Elt_arete_bis* last = nullptr;
};

// The candidate that the written looping adds next on a graph: what mise_a_jour_bouclage, trier and
// a walk back from `last` to the first available candidate give on a list fresh from construction,
// found by one pass over the candidates that can still become available, without writing them. (The
// looping itself keeps its candidates in its kept analysis, analyse.h, with the same rule.)
//
// A candidate can become available only if it has both ends in the graph, they are two points, and
// they are not neighbours; links are only ever added, so one that fails this never passes it later.
// The others are available exactly when their ends' attachments differ, and then score their ends'
// gains. Of the available ones the sort leaves last the highest score (rang_inferieur), and of equal
// scores the latest in list order.
class Choix_candidat {
public:
    // The candidates of `liste` (in list order) against `graph`, whose links are all recorded.
    Choix_candidat(const List_aretes_bis& liste, Graphe* graph);
    // Reads the securing state of the graph's last operation (the analysis, in the looping) from
    // the graph's engine, which the points' fields repeat after every operation but
    // reprend_analyse_en_place; null when no candidate is available.
    Arete_bis* meilleur(const int* list_param_bouclage);
    // The ends of `ar` have just been joined by a link of the graph.
    void lien_ajoute(const Arete_bis* ar);

private:
    struct Candidat {
        Rang r1, r2;  // the ends' ranks
        double poids;
        Arete_bis* ar;
    };
    Graphe* graph_;
    std::vector<Candidat> candidats_;
};

}  // namespace netstage2

#endif  // NETSTAGE2_CANDIDATS_H
