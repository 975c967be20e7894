// pieces.cpp -- contracting tree paths into pieces.
#include "pieces.h"

#include <utility>

namespace netstage2 {

void Pieces::reinitialise(const Moteur& m, std::vector<Rang> parent, std::vector<int> profondeur) {
    const Rang n = m.nb_points();
    uf_.reset(n);
    parent_ = std::move(parent);
    profondeur_ = std::move(profondeur);
    haut_.resize(n);
    dernier_.resize(n);
    suivant_.assign(n, -1);
    sup_.resize(n);
    tailles_.resize(n);
    principale_.assign(n, 0);
    for (Rang r = 0; r < n; ++r) {
        haut_[r] = dernier_[r] = r;
        sup_[r] = m.sup(r);
        tailles_[r] = m.taille(r);
    }
}

Rang Pieces::fusionne(Rang x, Rang y, std::vector<Rang>& nouveaux) {
    // The members of a piece off the main loop that joins one on it come onto the main loop.
    if (principale_[x] != principale_[y]) {
        for (Rang r = principale_[x] ? y : x; r >= 0; r = suivant_[r]) nouveaux.push_back(r);
    }
    const Rang haut = profondeur_[haut_[x]] <= profondeur_[haut_[y]] ? haut_[x] : haut_[y];
    const Rang z = uf_.unite_roots(x, y);
    const Rang autre = z == x ? y : x;
    suivant_[dernier_[z]] = autre;
    dernier_[z] = dernier_[autre];
    haut_[z] = haut;
    sup_[z] += sup_[autre];
    tailles_[z] += tailles_[autre];
    principale_[z] = principale_[x] | principale_[y];
    return z;
}

bool Pieces::contracte(Rang a, Rang b, std::vector<Rang>& nouveaux) {
    Rang x = uf_.find(a), y = uf_.find(b);
    while (x != y) {
        // The deeper top moves up one tree link (its set merges with its parent's).
        if (profondeur_[haut_[x]] < profondeur_[haut_[y]]) std::swap(x, y);
        const Rang h = haut_[x];
        if (parent_[h] == h) return false;  // a and b in two trees: not one tree path
        const Rang p = uf_.find(parent_[h]);
        const Rang z = fusionne(x, p, nouveaux);
        if (y == p) y = z;
        x = z;
    }
    return principale_[x] != 0;
}

}  // namespace netstage2
