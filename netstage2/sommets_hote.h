// sommets_hote.h -- the host's vertices by position, and the links' ends resolved to positions.
//
// A call reads the host's arrays once: every link end becomes the position (host index) of the
// first vertex with its identifier, or -1 when no vertex has it. Everything after works on
// positions and flat arrays, so that each identifier is looked up once per link end.
#ifndef NETSTAGE2_SOMMETS_HOTE_H
#define NETSTAGE2_SOMMETS_HOTE_H

#include <vector>

#include "id_index.h"

namespace netstage2 {

class Sommets_hote {
public:
    // The vertices 0 .. nb-1 of the host's arrays (none when nb is 0 or less); not copied.
    Sommets_hote(const int* id, const int* sup, const int* taille, int nb);

    int nb() const { return nb_; }
    int id(int p) const { return id_[p]; }
    int sup(int p) const { return sup_[p]; }
    int taille(int p) const { return taille_[p]; }
    // The position of the first vertex with identifier `id`, -1 when there is none.
    int position(int id) const { return index_.find(id); }
    // pos[i] = position(ids[i]) for i < nb (sized to nb, none when nb is 0 or less).
    void positions(const int* ids, int nb, std::vector<int>& pos) const;

private:
    const int* id_;
    const int* sup_;
    const int* taille_;
    int nb_;
    netstage::IdIndex index_;  // identifier -> position of its first vertex
};

}  // namespace netstage2

#endif  // NETSTAGE2_SOMMETS_HOTE_H
