// sommets_hote.cpp -- the identifier index over the host's vertices, and batched lookups.
#include "sommets_hote.h"

#include <algorithm>

namespace netstage2 {

Sommets_hote::Sommets_hote(const int* id, const int* sup, const int* taille, int nb)
    : id_(id), sup_(sup), taille_(taille), nb_(std::max(nb, 0)) {
    index_.build(id_, static_cast<std::size_t>(nb_));
}

void Sommets_hote::positions(const int* ids, int nb, std::vector<int>& pos) const {
    const int m = std::max(nb, 0);
    pos.resize(static_cast<std::size_t>(m));
    // Lookups into a large index wait on memory: each is announced a few lookups ahead.
    constexpr int avance = 16;
    for (int i = 0; i < m; ++i) {
        if (i + avance < m) index_.prefetch(ids[i + avance]);
        pos[static_cast<std::size_t>(i)] = index_.find(ids[i]);
    }
}

}  // namespace netstage2
