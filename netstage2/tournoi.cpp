// tournoi.cpp -- the matches of the candidate tournament.
#include "tournoi.h"

namespace netstage2 {

void Tournoi::reinitialise(int n) {
    feuilles_ = 1;
    while (feuilles_ < n) feuilles_ *= 2;
    noeud_.assign(2 * feuilles_, -1);
    score_.assign(n, 0.0);
    dispo_.assign(n, 0);
    for (int k = 0; k < n; ++k) noeud_[feuilles_ + k] = k;
    for (int i = feuilles_ - 1; i >= 1; --i) noeud_[i] = gagnant(noeud_[2 * i], noeud_[2 * i + 1]);
}

int Tournoi::gagnant(int a, int b) const {
    if (a < 0) return b;
    if (b < 0) return a;
    if (dispo_[a] != dispo_[b]) return dispo_[a] ? a : b;
    // b lies after a (the right child's range follows the left's): it wins unless it ranks lower.
    return rang_inferieur(score_[b], score_[a]) ? a : b;
}

void Tournoi::pose(int k, bool disponible, double score) {
    dispo_[k] = disponible ? 1 : 0;
    score_[k] = score;
    for (int i = (feuilles_ + k) / 2; i >= 1; i /= 2) {
        const int g = gagnant(noeud_[2 * i], noeud_[2 * i + 1]);
        if (g == noeud_[i] && g != k) break;  // the match result above is unchanged
        noeud_[i] = g;
    }
}

}  // namespace netstage2
