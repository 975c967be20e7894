// chainage.h -- the doubly linked cells shared by every list of the looping library.
//
// A list holds `first` and `last`; a cell holds `prec` and `suiv`. Invariants: an empty list has
// null `first` and `last`; otherwise the cells run from `first` to `last` through `suiv` and back
// through `prec`, and `first->prec` and `last->suiv` are null.
#ifndef NETSTAGE2_CHAINAGE_H
#define NETSTAGE2_CHAINAGE_H

namespace netstage2 {

// Appends cell e after `last`; on an empty list it becomes `first` as well.
template <class Elt>
void chaine_en_queue(Elt*& first, Elt*& last, Elt* e) {
    e->prec = last;
    e->suiv = nullptr;
    if (last)
        last->suiv = e;
    else
        first = e;
    last = e;
}

// Destroys every cell from `first` to the last one, each with what it owns.
template <class Elt>
void detruit_cellules(Elt* first) {
    while (first) {
        Elt* suivant = first->suiv;
        delete first;
        first = suivant;
    }
}

}  // namespace netstage2

#endif  // NETSTAGE2_CHAINAGE_H
