// analyse.h -- the looping state of one sub-network, kept from one added link to the next.
//
// A full analysis runs the engine's exploration, loop sums, main-loop choice and securing walk.
// After an added link, only what the link can change is brought up to date (see
// docs/incremental-looping.md): the tree path between its ends is contracted into the main loop's
// piece, the points it brings onto the main loop (N) and the other points of the branches they hung
// on (D) are walked again, and the candidates with an end in N or D are scored again. Where the
// link can change something global, the analysis is run in full instead, and counted.
#ifndef NETSTAGE2_ANALYSE_H
#define NETSTAGE2_ANALYSE_H

#include <vector>

#include "arret.h"
#include "moteur.h"
#include "pieces.h"
#include "sommets_hote.h"
#include "sous_reseaux.h"
#include "tournoi.h"

namespace netstage2 {

// The host's available links, and their ends' positions among the host's vertices (-1: none).
struct Liens_disponibles {
    const int* id1;
    const int* id2;
    const double* poids;
    const int* p1;
    const int* p2;
};

// One candidate link: the available link of host index `indice`, its ends' ranks (-1 for an end
// without a point) and its weight. A candidate is dead (mort) once it can never be available: an
// end without a point, one point at both ends, or ends that are neighbours (links are only added).
struct Candidat {
    Rang r1, r2;
    double poids;
    int indice;
    int mort;
};

class Analyse {
public:
    // The graph of the current links `cours` (in order; every end a vertex of the sub-network) and
    // the candidates, the available links of indices `candidats` (in index order), whose ends are
    // vertices of the sub-network or none. rang_de_position, one entry per host vertex, holds -1 at
    // every vertex of the sub-network; it is left holding each point's rank, and is read again by
    // this analysis and its copies (sub-networks share no vertex, so one array serves them all).
    Analyse(const std::vector<Lien_positions>& cours, const Sommets_hote& sommets,
            const Liens_disponibles& disp, const std::vector<int>& candidats,
            const int* param_bouclage, std::vector<Rang>& rang_de_position);
    // A fresh analysis of what `modele` holds: the same points, links and candidates, no state.
    explicit Analyse(const Analyse& modele);
    Analyse& operator=(const Analyse&) = delete;

    bool sans_point() const { return moteur_.nb_points() == 0; }
    bool sans_candidat() const { return candidats_.empty(); }
    const Candidat& candidat(int k) const { return candidats_[k]; }

    // The whole analysis from the links alone.
    void analyse_complete();
    bool continue_bouclage() const;
    // The candidate the looping adds next, -1 when none is available.
    int meilleur() const {
        const int c = tournoi_.meilleur();
        return c < 0 ? -1 : position_[c];
    }
    // Adds candidate k's link to the graph and brings the state up to date: in place when the
    // link changes nothing global, with analyse_complete() otherwise (counted in recalculs).
    void ajoute(int k, bool en_entier = false);

    // The number of fields (per point, per candidate, and the choice and stop test) in which this
    // state differs from `frais`, an analysis of the same points, links and candidates (in the
    // checking mode, one that ran in full after every link).
    long ecarts_avec(Analyse& frais);

    long recalculs = 0;  // full analyses after an added link
    long touches = 0;    // points of N and D over the updates in place

private:
    // The stop counts, the dead candidates and the incidence lists, from the points and links.
    void prepare();
    // The pieces and branches of the state a full analysis left, for the updates in place.
    void prepare_en_place();
    // Candidate k's availability and score from its ends' records; evalue replays its matches.
    void note(int k, bool& disponible, double& score) const;
    void evalue(int k);
    // Whether r lies on the main loop.
    bool principal(Rang r);
    // One securing walk from `depart`, the first point of its branch.
    void marche(Rang depart);

    const int* param_;
    int param1_;
    // Ranks follow a walk of the current links (locality); hote_[r] is rank r's place in the host's
    // order (first appearance on the links), the order every order-dependent choice follows.
    Moteur moteur_;
    std::vector<Rang> hote_;
    // Identifier -> rank: the host vertex's position, then its rank.
    const Sommets_hote* sommets_;
    const std::vector<Rang>* rang_de_position_;
    Rang rang_de(int id) const { return (*rang_de_position_)[sommets_->position(id)]; }
    // The current links of the graph as pairs of ranks, in order (the added ones last).
    std::vector<std::pair<Rang, Rang>> liens_;
    bool valeurs_positives_ = true;  // every sup and taille is 0 or more

    // The candidates laid out by the rank of an end; cles_[k] is candidate k's place in index order
    // (the tournament's key, which breaks ties), position_ the inverse.
    std::vector<Candidat> candidats_;
    std::vector<int> cles_, position_;
    // The candidates with an end at rank r: inc_[inc_debut_[r] .. inc_debut_[r+1]).
    std::vector<int> inc_debut_, inc_;
    Tournoi tournoi_;

    // Stop test: the counts over all points, and over the secured ones (sur_boucle_).
    Totaux_arret totaux_;
    std::vector<char> sur_boucle_;

    // Set after a full analysis when the next links can be taken in place: every sup and taille
    // 0 or more, every point reached from the start point, a main loop.
    bool en_place_ = false;
    // Pieces along the exploration's tree; a piece is on the main loop or wholly off it.
    Pieces pieces_;
    // Branches: branche_[r] is the rank of the first point of r's branch (-1 on the main loop);
    // the members of the branch of first point f are chained from br_tete_[f] by br_suivant_.
    std::vector<Rang> branche_, br_tete_, br_suivant_;

    // Scratch of one update.
    std::vector<Rang> nouveaux_, refaits_, departs_;
    std::vector<int> a_noter_;  // the candidates to score again
    std::vector<int> vu_;            // by rank: the update that last listed the point in N or D
    std::vector<int> br_vu_;         // by rank: the update that last re-walked its branch
    std::vector<int> compte_piece_;  // by piece root: the walk that last counted the piece
    int tour_ = 0, marche_num_ = 0;
    struct Cadre {
        Rang r;
        int pos;
    };
    std::vector<Cadre> pile_;
};

}  // namespace netstage2

#endif  // NETSTAGE2_ANALYSE_H
