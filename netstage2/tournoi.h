// tournoi.h -- the best available candidate without scanning them all: a tournament tree.
//
// Candidates are leaves 0 .. n-1, each with a key (its place in the host's order, distinct), an
// availability and a score. Every inner node holds a copy of the better of its two children: an
// available one before any other, then the higher score (NaN below every number), then, of equal
// scores, the larger key; so the root holds the best. Leaves may be laid out in any order. Changing one candidate replays the matches on its path to
// the root only, each reading the two children, which lie side by side.
#ifndef NETSTAGE2_TOURNOI_H
#define NETSTAGE2_TOURNOI_H

#include <vector>

namespace netstage2 {

// Scores rank as numbers, with NaN below every number (so below -inf); equal scores, NaNs among
// themselves included, are not ranked apart.
inline bool rang_inferieur(double a, double b) {
    if (a != a) return b == b;
    return b == b && a < b;
}

class Tournoi {
public:
    // n candidates, none available; leaf k has key cles[k] (distinct keys, 0 or more).
    void reinitialise(const std::vector<int>& cles);
    // Sets candidate k and replays its matches.
    void pose(int k, bool disponible, double score);
    // Sets candidate k without replaying; rejoue() then replays every match, bottom up.
    void pose_feuille(int k, bool disponible, double score) {
        noeud_[feuilles_ + k].dispo = disponible ? 1 : 0;
        noeud_[feuilles_ + k].score = score;
    }
    void rejoue();
    // The key of the best available candidate, -1 when none is available.
    int meilleur() const { return noeud_[1].k >= 0 && noeud_[1].dispo ? noeud_[1].k : -1; }
    // A hint that candidate k's leaf will be read soon.
    void prefetch(int k) const { __builtin_prefetch(&noeud_[static_cast<std::size_t>(feuilles_ + k)]); }
    bool disponible(int k) const { return noeud_[feuilles_ + k].dispo != 0; }
    double score(int k) const { return noeud_[feuilles_ + k].score; }

private:
    struct Noeud {
        double score;
        int k;      // the candidate's key, -1 for a leaf past the last one
        int dispo;  // 1: available
    };
    // The better of two nodes.
    static const Noeud& gagnant(const Noeud& a, const Noeud& b);

    int feuilles_ = 1;          // the number of candidates, at least 1
    std::vector<Noeud> noeud_;  // root at 1, children of i at 2i and 2i+1, candidate k at feuilles_ + k
};

}  // namespace netstage2

#endif  // NETSTAGE2_TOURNOI_H
