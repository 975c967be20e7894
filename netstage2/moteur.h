// moteur.h -- the looping analysis of one point graph, on arrays indexed by a point's rank.
//
// The engine holds, per point (its rank, the layout; ordre() gives the host's order), the vertex's
// identifier, sup and taille, its neighbours in cell order, and the state that loop detection and
// the securing analysis keep for it. It runs the exploration, the loop sums, the choice of the main
// loop and the securing walk on that state. Every walk runs on an explicit stack and visits, tests
// and writes in exactly the order of the depth-first recursion it replaces, so its depth is not
// bounded by the call stack. The point graph of the library (graphe.h) is a façade over it: it
// loads its points' fields into the engine, and writes the engine's state back into them.
#ifndef NETSTAGE2_MOTEUR_H
#define NETSTAGE2_MOTEUR_H

#include <cstdint>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "union_find.h"

namespace netstage2 {

// A point's rank in its graph; ranks also index the engine's loops, stack frames and cells.
using Rang = int;

// What a link from a point back to the main loop would secure, and the point's attachment.
struct Secu {
    std::int64_t nb = 0;       // points
    std::int64_t sup = 0;      // their sup sum
    std::int64_t tailles = 0;  // their taille sum
    int rattach = 0;           // identifier of the first point of the point's branch
    int atteint = 0;           // 1 once the securing walk has reached the point
};

class Moteur {
public:
    // ---- building ----
    Rang ajoute_point(int id, int sup, int taille);
    // Room for n points in all, so that adding them moves nothing.
    void reserve(Rang n);
    // One neighbour cell: `vers` becomes the last neighbour of `de`.
    void ajoute_cellule(Rang de, Rang vers);
    // For points without cells: the cells of every link (a, b) in order, b the last neighbour of
    // a then a the last neighbour of b, as ajoute_cellule(a, b), ajoute_cellule(b, a) would give,
    // laid out by rank with room for `marge` more cells at each point.
    void pose_cellules(const std::vector<std::pair<Rang, Rang>>& liens, int marge);
    Rang nb_points() const { return static_cast<Rang>(id_.size()); }
    // r's neighbours in cell order; valid until a cell is added.
    std::span<const Rang> voisins(Rang r) const {
        return {cellules_.data() + plage_[r].debut, static_cast<std::size_t>(plage_[r].nb)};
    }
    int nb_voisins(Rang r) const { return plage_[r].nb; }
    int id(Rang r) const { return id_[r]; }
    int sup(Rang r) const { return sup_[r]; }
    int taille(Rang r) const { return taille_[r]; }
    // False once two points share an identifier: the exploration then compares identifiers, as
    // the points' own test does, instead of ranks.
    bool ids_uniques() const { return ids_uniques_; }
    void ids_repetes() { ids_uniques_ = false; }
    // The ranks in the host's order (ordre[i]: the rank of the point that came i-th on the host's
    // links), when the points are laid out in another order for locality: the securing walks start
    // and the first point with two cells is found in this order. Empty: the ranks are that order.
    void pose_ordre(std::vector<Rang> ordre) { ordre_ = std::move(ordre); }
    const std::vector<Rang>& ordre() const { return ordre_; }
    Rang dans_ordre(Rang i) const { return ordre_.empty() ? i : ordre_[i]; }
    // True when `b` is among the neighbours of `a` (and so `a` among those of `b`).
    bool voisins_de(Rang a, Rang b);

    // ---- state, read and written by the façade ----
    int fait(Rang r) const { return pt_[r].fait; }
    Rang prec(Rang r) const { return pt_[r].prec; }
    int boucle(Rang r) const { return pt_[r].boucle; }
    const Secu& secu(Rang r) const { return secu_[r]; }
    // The number of tree links between the start point and r, for a point the last exploration
    // entered.
    int profondeur(Rang r) const { return pt_[r].profondeur; }
    void pose_point(Rang r, int fait, Rang prec, int boucle, const Secu& s);
    void pose_fait(Rang r, int fait) { pt_[r].fait = fait; }
    void pose_secu(Rang r, const Secu& s) { secu_[r] = s; }
    // Whether the state arrays hold one record per point (false before any analysis).
    bool etat_complet() const {
        return static_cast<Rang>(pt_.size()) == nb_points() && static_cast<Rang>(secu_.size()) == nb_points();
    }

    int increm_boucle = 0;
    int nb_boucles = 0;
    int num_boucle_principale = 0;
    // Per loop index 0 .. nb_boucles (0: the points on no loop): points, loop number, sup and taille sums.
    std::vector<int> boucl_nb, boucl_id;
    std::vector<std::int64_t> boucl_sup, boucl_tailles;
    bool a_des_boucles() const { return !boucl_nb.empty(); }

    // ---- the analysis ----
    // Every point not entered, first entry itself, on loop 1 when param1 is 1 and its sup is
    // positive, else on no loop; increm_boucle 1 exactly when some point starts on loop 1. With
    // avec_totaux the securing records are set to 0; without they are only sized.
    void etat_initial(int param1, bool avec_totaux);
    // Resizes the state arrays to one record per point, keeping what they hold.
    void dimensionne();
    // Explores from `depart`; plus_grand is the largest loop number a point or increm_boucle holds.
    void explore(Rang depart, int plus_grand);
    // Replaces every point's raw label by its loop number (after an exploration).
    void normalise_boucles();
    // The loop sums and the loop index of every number; with normalise each raw label is first
    // replaced by its loop number, in the same pass.
    void somme_boucles(bool normalise);
    void choisit_principale();
    // The securing walks from every point of the main loop. With efface_totaux every record starts
    // at 0; without, the points not reached keep their totals.
    void securise(bool efface_totaux);
    // One walk from `depart`; boucles_secu (one entry per loop index) marks the loops counted.
    void marche_secu(Rang depart, int id_arete_rattach, std::int64_t nb, std::int64_t sup,
                     std::int64_t tailles, int* boucles_secu);
    // The loop index of a loop number, -1 for a number without points.
    int index_de_boucle(int numero) const;

private:
    void ferme_boucle(Rang r1, Rang r2);
    int numero_boucle(int brut);
    void fusionne_boucles(int c, int n);
    void joint_troncons(Rang a, Rang b);

    std::vector<int> id_, sup_, taille_;
    // Point r's cells, in cell order, are cellules_[debut .. debut + nb) of plage_[r], with room for
    // `place`; a point out of room moves its cells to the end of cellules_ with twice the room.
    struct Plage {
        int debut;
        int nb;
        int place;
    };
    std::vector<Plage> plage_;
    std::vector<Rang> cellules_;
    std::size_t nb_cellules_ = 0;  // cells of all points
    std::vector<Rang> ordre_;                 // empty, or a permutation of the ranks
    bool ids_uniques_ = true;

    // The state the walks read at random, one record per point: fait, pt_prec_explo (rank),
    // id_boucle, and for the exploration the depth and whether the point is on the stack.
    struct EtatPoint {
        int fait;
        Rang prec;
        int boucle;
        int profondeur;
        int sur_pile;
    };
    std::vector<EtatPoint> pt_;
    std::vector<Secu> secu_;

    // Loop numbers during an exploration: a point's number is nom_boucle_ at the root of its raw
    // label's set; every merge gives the set the newest number.
    netstage::UnionFind boucles_;
    std::vector<int> nom_boucle_;
    // Runs: sets of points, each a connected piece of the tree of first entries whose points all
    // lie on one loop; haut_ at a root is the piece's topmost point (least depth).
    netstage::UnionFind troncons_;
    std::vector<Rang> haut_;

    // The stack of the walks: a point, the position of its next cell and the end of its cells.
    struct Cadre {
        Rang r;
        int pos;
        int fin;
    };
    std::vector<Cadre> pile_;

    std::vector<int> index_boucle_;  // loop number -> loop index, -1 for a number without points
    std::vector<int> marques_secu_;  // the boucles_secu entries set since they were last cleared
    std::vector<int> boucles_secu_;  // the table of the securing walks
    std::vector<int> somme_nom_;     // scratch of the loop sums: the number of each raw label

    // Pairs (rank, rank) of neighbour cells, built on the first query of a point with many cells.
    std::unordered_set<std::uint64_t> paires_voisins_;
    bool paires_construites_ = false;
};

}  // namespace netstage2

#endif  // NETSTAGE2_MOTEUR_H
