// moteur.cpp -- the engine's points, neighbour cells and state records.
#include "moteur.h"

#include <algorithm>
#include <utility>

namespace netstage2 {

// Stores points under consecutive ranks, with their neighbours as slices of one shared cell array,
// and prepares the per-point state for the walks. Points are added first, since a cell is filed
// under an existing rank; the state arrays are sized later by dimensionne or etat_initial, before
// pose_point can write to them. The set of neighbour pairs is a cache: voisins_de builds it when
// two long lists meet, ajoute_cellule keeps it up to date and pose_cellules discards it.
Rang Moteur::ajoute_point(int id, int sup, int taille) {
    id_.push_back(id);
    sup_.push_back(sup);
    taille_.push_back(taille);
    plage_.push_back({static_cast<int>(cellules_.size()), 0, 0});
    return nb_points() - 1;
}

void Moteur::reserve(Rang n) {
    const std::size_t m = n > 0 ? static_cast<std::size_t>(n) : 0;
    id_.reserve(m);
    sup_.reserve(m);
    taille_.reserve(m);
    plage_.reserve(m);
}

void Moteur::ajoute_cellule(Rang de, Rang vers) {
    Plage& p = plage_[de];
    // A full slice moves to the end of the array with room 2, 4, 8 and so on; its old place is not
    // reused. The copy follows the resize, which may move the whole array.
    if (p.nb == p.place) {
        const int debut = static_cast<int>(cellules_.size());
        const int place = p.place < 2 ? 2 : 2 * p.place;
        cellules_.resize(cellules_.size() + static_cast<std::size_t>(place));
        std::copy(cellules_.begin() + p.debut, cellules_.begin() + p.debut + p.nb, cellules_.begin() + debut);
        p.debut = debut;
        p.place = place;
    }
    cellules_[static_cast<std::size_t>(p.debut + p.nb++)] = vers;
    ++nb_cellules_;
    if (paires_construites_) paires_voisins_.insert(static_cast<std::uint64_t>(de) << 32 | static_cast<std::uint32_t>(vers));
}

// Counts each point's cells, lays out the slices, then fills them. Links (0,1), (0,2) with marge 1
// give counts 2, 1, 1, starts 0, 3, 5 and 7 cells in total.
void Moteur::pose_cellules(const std::vector<std::pair<Rang, Rang>>& liens, int marge) {
    for (Plage& p : plage_) p.nb = 0;
    for (const auto& [a, b] : liens) {
        ++plage_[a].nb;
        ++plage_[b].nb;
    }
    int debut = 0;
    for (Plage& p : plage_) {
        p.debut = debut;
        p.place = p.nb + marge;
        debut += p.place;
        // The count goes back to 0 to serve as the fill position in the second pass over the
        // links.
        p.nb = 0;
    }
    cellules_.assign(static_cast<std::size_t>(debut), 0);
    for (const auto& [a, b] : liens) {
        cellules_[static_cast<std::size_t>(plage_[a].debut + plage_[a].nb++)] = b;
        cellules_[static_cast<std::size_t>(plage_[b].debut + plage_[b].nb++)] = a;
    }
    nb_cellules_ = 2 * liens.size();
    if (paires_construites_) {
        paires_voisins_.clear();
        paires_construites_ = false;
    }
}

bool Moteur::voisins_de(Rang a, Rang b) {
    // Cells go both ways (b is among a's neighbours exactly when a is among b's): the shorter list
    // is scanned, and only two long ones go through the set of pairs.
    if (nb_voisins(b) < nb_voisins(a)) std::swap(a, b);
    const std::span<const Rang> v = voisins(a);
    if (v.size() <= 32) {
        for (Rang x : v)
            if (x == b) return true;
        return false;
    }
    if (!paires_construites_) {
        for (Rang r = 0; r < nb_points(); ++r)
            for (Rang x : voisins(r)) paires_voisins_.insert(static_cast<std::uint64_t>(r) << 32 | static_cast<std::uint32_t>(x));
        paires_construites_ = true;
    }
    return paires_voisins_.count(static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint32_t>(b)) > 0;
}

void Moteur::dimensionne() {
    pt_.resize(id_.size());
    secu_.resize(id_.size());
}

// The depth and on-stack fields are left as they were.
void Moteur::pose_point(Rang r, int fait, Rang prec, int boucle, const Secu& s) {
    pt_[r].fait = fait;
    pt_[r].prec = prec;
    pt_[r].boucle = boucle;
    secu_[r] = s;
}

void Moteur::etat_initial(int param1, bool avec_totaux) {
    const Rang n = nb_points();
    increm_boucle = 0;
    pt_.resize(id_.size());
    for (Rang r = 0; r < n; ++r) {
        pt_[r].fait = 0;
        // Being its own predecessor marks a point as having none.
        pt_[r].prec = r;
        pt_[r].boucle = sup_[r] > 0 && param1 == 1 ? 1 : 0;
        if (pt_[r].boucle) increm_boucle = 1;
    }
    // Without avec_totaux old totals survive, so the caller must clear them later, as
    // securise(true) does.
    if (avec_totaux)
        secu_.assign(id_.size(), Secu{});
    else
        secu_.resize(id_.size());
    nb_boucles = 0;
    num_boucle_principale = 0;
    boucl_nb.clear();
    boucl_id.clear();
    boucl_sup.clear();
    boucl_tailles.clear();
}

}  // namespace netstage2
