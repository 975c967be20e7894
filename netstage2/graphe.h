// graphe.h -- the point graph of one sub-network, its loops, the securing analysis and the stop test.
//
// A graph holds one point per vertex identifier met on its links, in order of first appearance (the
// first end of a link before its second end), each with its neighbour list in link order. Points
// are found by identifier through a hash index that answers as a walk from the first point would:
// the first point with that identifier, or the last point when there is none. The graph is a
// façade: its operations load the points' fields into the engine (moteur.h), run the engine's
// walks, and write the result back into the points and the graph's fields.
#ifndef NETSTAGE2_GRAPHE_H
#define NETSTAGE2_GRAPHE_H

#include <cstdint>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "id_index.h"
#include "listes.h"
#include "moteur.h"

namespace netstage2 {

// One point of the graph and the state that loop detection and the securing analysis keep for it.
struct Point_graphe {
    // id_boucle starts at 1 when param1 is 1 and the vertex's sup is positive, else 0.
    Point_graphe(Sommet* som_, int param1);
    ~Point_graphe();
    Point_graphe(const Point_graphe&) = delete;
    Point_graphe& operator=(const Point_graphe&) = delete;

    // "sommet", "précédent", "boucle", "fait", "arete de rattachement", the three securing counts
    // and the neighbours, one line each.
    void affiche(FILE* f) const;

    Sommet* som;                 // not owned
    List_sommets* list_voisins;  // cells refer to the call's vertices; owned (cells only)
    int fait = 0;                // 0 not entered, 1 entered, 2 closed a loop
    int id_boucle;               // loop number, 0 on no loop
    int id_ar_rattach = 0;       // identifier of the first point of the point's branch
    std::int64_t nb_somm_secu = 0;      // points a link from here to the main loop would secure
    std::int64_t nb_somm_sup_secu = 0;  // their sup sum
    std::int64_t som_tail_secu = 0;     // their taille sum
    Point_graphe* pt_prec_explo;        // the point loop detection entered this one from; never null

    // True once the securing walk has reached the point. With id_ar_rattach it is the point's
    // attachment: a branch whose first point has identifier 0 is still told from the main loop.
    bool rattache = false;
    Rang rang = 0;  // position in the graph's point list, the point's rank in the engine
};

// A cell of the point list; it owns its point.
struct Elt_pt_graphe {
    Elt_pt_graphe(Sommet* som, int param1)
        : pt_graphe(new Point_graphe(som, param1)), proprietaire(true) {}
    // A cell for a point that its graph keeps in its own storage.
    explicit Elt_pt_graphe(Point_graphe* pt) : pt_graphe(pt), proprietaire(false) {}
    ~Elt_pt_graphe() {
        if (proprietaire) delete pt_graphe;
    }
    Elt_pt_graphe(const Elt_pt_graphe&) = delete;
    Elt_pt_graphe& operator=(const Elt_pt_graphe&) = delete;

    Point_graphe* pt_graphe;
    Elt_pt_graphe* prec = nullptr;
    Elt_pt_graphe* suiv = nullptr;
    bool proprietaire;
};

class Graphe {
public:
    Graphe() = default;
    // The graph of the links of list_ar whose two ends carry sub-network label id_sr.
    Graphe(List_aretes* list_ar, int param1, int id_sr);
    // The same over the links of `aretes`, in order (a sub-network's share of a link list).
    Graphe(const std::vector<Arete*>& aretes, int param1, int id_sr);
    ~Graphe();
    Graphe(const Graphe&) = delete;
    Graphe& operator=(const Graphe&) = delete;

    Point_graphe* ajout_pt_graphe(Sommet* som, int param1);
    // The first point whose vertex has identifier id_c; the last point when there is none; null
    // only for a graph without points.
    Point_graphe* cherche_pt_graphe(int id_c) const;
    // Records the link: each end gets a point if it has none, then the other end as last neighbour.
    void ajout_arete(Arete* ar, int param1);
    void trier() {}  // the point list keeps its order
    // Writes the numbers 1, 2, ... of the connected pieces into the vertices' id_sous_reseau, in
    // the order of their first points; returns how many pieces were numbered.
    int verif_connexite();
    // Gives label i to every point reachable from pt through vertices still labelled 0.
    void connexite(Point_graphe* pt, int i);
    void affiche(FILE* f) const;

    // ---- loops ----
    // Explores from the first point (nothing happens on a graph without points).
    void cherche_boucle();
    // Explores from pt, a point not yet entered.
    void cherche_boucle(Point_graphe* pt);
    // Records the loop closed by the link between pt2 (being explored) and pt1 (already entered).
    void mise_a_jour_bouclage(Point_graphe* pt1, Point_graphe* pt2);
    // Every point on loop number bouc1 moves to loop number bouc2.
    void double_boucle(int bouc1, int bouc2);
    void determine_boucles();
    void determine_boucle_principale();
    // "il y a %d boucle(s).", the off-loop line, one line per loop and the main loop; no final
    // line break. Writes the first line only before the per-loop arrays exist.
    void affiche_boucle(FILE* f) const;

    // ---- securing ----
    void analyse_pre_bouclage();
    // One walk from pt: boucles_secu (one entry per loop index) marks the loops already counted.
    void analyse_pre_bouclage(Point_graphe* pt, int id_arete_rattach, std::int64_t nb_sommets_secu,
                              std::int64_t nb_sommets_sup_secu, std::int64_t som_tailles_secu,
                              int* boucles_secu);
    // True when pt2's vertex identifier is among pt1's neighbours.
    bool voisins(Point_graphe* pt1, Point_graphe* pt2);

    // ---- stop test ----
    // True while every stop scenario switched on in param_bouclage is strictly below its threshold.
    bool continue_bouclage(const int* param_bouclage) const;

    // Puts every point and the graph back in the state the constructor left them in (param1 as
    // given to the constructor), keeping the points and their neighbour lists.
    void reinitialise(int param1);
    // reinitialise(param1), cherche_boucle() and analyse_pre_bouclage() in one go.
    void reprend_analyse(int param1);
    // What reprend_analyse(param1) computes, kept in the engine: the points' fields (and so the
    // dumps) keep what they held until ecrit_points() or another operation on the loops or the
    // securing state, which writes them first. The graph's fields, continue_bouclage and
    // Choix_candidat::meilleur give what they would after reprend_analyse(param1).
    void reprend_analyse_en_place(int param1);
    // Writes the engine's state into the points' fields (every operation but
    // reprend_analyse_en_place leaves them written).
    void ecrit_points();

    // The points by rank (list order).
    const std::vector<Point_graphe*>& points() const { return points_; }
    // The engine behind the graph: its state is that of the graph's last operation.
    const Moteur& moteur() const { return moteur_; }

    int nb_pt_graphe = 0;
    int increm_boucle = 0;
    int nb_boucles = 0;
    int num_boucle_principale = 0;
    int* lis_boucl_nb_points = nullptr;
    int* lis_boucl_id = nullptr;
    std::int64_t* lis_boucl_nb_points_sup = nullptr;
    std::int64_t* lis_boucl_somme_tailles = nullptr;
    Elt_pt_graphe* first = nullptr;
    Elt_pt_graphe* last = nullptr;

private:
    void libere_tableaux();
    bool selectionne(const Arete* ar, int id_sr) const;
    // The points' fields and the graph's loop counters into the engine (the engine's newer state,
    // if the points lag behind it, is written into the points first).
    void lit_points();
    // The graph's loop fields from the engine; with les_points, the points' fields too.
    void publie(bool les_points);

    std::vector<Point_graphe*> points_;  // by rank
    // The points themselves, in blocks that never move.
    std::vector<Point_graphe*> blocs_;
    std::size_t taille_bloc_ = 0;  // points the last block holds
    std::size_t place_bloc_ = 0;   // of which still free
    netstage::IdIndex index_;      // identifier -> rank of its first point
    std::size_t place_index_ = 0;

    Moteur moteur_;
    // Set while the engine holds a newer state than the points' fields.
    bool points_en_retard_ = false;
};

}  // namespace netstage2

#endif  // NETSTAGE2_GRAPHE_H
