// tournoi.h -- the best available candidate without scanning them all: a tournament tree.
//
// Candidates are positions 0 .. n-1 in the host's order, each with an availability and a score.
// Every inner node holds the better of its two children's winners, so the root holds the best:
// an available one before any other, then the higher score (NaN below every number), then, of
// equal scores, the later position. Changing one candidate replays the matches on its path to the
// root only.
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
    // n candidates, none available.
    void reinitialise(int n);
    // Sets candidate k and replays its matches.
    void pose(int k, bool disponible, double score);
    // The best available candidate, -1 when none is available.
    int meilleur() const {
        const int k = noeud_[1];
        return k >= 0 && dispo_[k] ? k : -1;
    }
    bool disponible(int k) const { return dispo_[k] != 0; }
    double score(int k) const { return score_[k]; }

private:
    // The winner of a match between candidates a and b (-1: no candidate).
    int gagnant(int a, int b) const;

    int feuilles_ = 1;           // a power of two, at least the number of candidates
    std::vector<int> noeud_;     // node i's winner; leaves at feuilles_ + k, root at 1
    std::vector<double> score_;  // by candidate
    std::vector<char> dispo_;    // by candidate
};

}  // namespace netstage2

#endif  // NETSTAGE2_TOURNOI_H
