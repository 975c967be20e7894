// tournoi.cpp -- the matches of the candidate tournament.
#include "tournoi.h"

#include <bit>
#include <cstdint>

namespace netstage2 {

void Tournoi::reinitialise(const std::vector<int>& cles) {
    const int n = static_cast<int>(cles.size());
    // Leaves at feuilles_ .. 2 feuilles_ - 1: every node below the root has one parent, so the
    // root holds the best of all leaves whatever their number (one leaf without a candidate when
    // there is none).
    feuilles_ = n > 1 ? n : 1;
    noeud_.assign(2 * static_cast<std::size_t>(feuilles_), Noeud{0.0, -1, 0});
    for (int k = 0; k < n; ++k) noeud_[feuilles_ + k].k = cles[k];
    rejoue();
}

void Tournoi::rejoue() {
    for (int i = feuilles_ - 1; i >= 1; --i) noeud_[i] = gagnant(noeud_[2 * i], noeud_[2 * i + 1]);
}

const Tournoi::Noeud& Tournoi::gagnant(const Noeud& a, const Noeud& b) {
    if (a.k < 0) return b;
    if (b.k < 0) return a;
    if (a.dispo != b.dispo) return a.dispo ? a : b;
    if (rang_inferieur(b.score, a.score)) return a;
    if (rang_inferieur(a.score, b.score)) return b;
    return a.k > b.k ? a : b;
}

void Tournoi::pose(int k, bool disponible, double score) {
    Noeud& feuille = noeud_[feuilles_ + k];
    // The same availability and the same score (bit for bit): no match changes.
    if (feuille.dispo == (disponible ? 1 : 0) && std::bit_cast<std::uint64_t>(feuille.score) == std::bit_cast<std::uint64_t>(score))
        return;
    feuille.dispo = disponible ? 1 : 0;
    feuille.score = score;
    for (int i = (feuilles_ + k) / 2; i >= 1; i /= 2) {
        const Noeud& g = gagnant(noeud_[2 * i], noeud_[2 * i + 1]);
        // Above an unchanged result whose candidate is not this one, nothing changes.
        if (g.k == noeud_[i].k && g.k != feuille.k) break;
        noeud_[i] = g;
    }
}

}  // namespace netstage2
