// annexe.cpp -- vertex and link lists of the spanning-tree library.
#include "annexe.h"

#include <algorithm>
#include <cmath>

namespace netstage1 {

List_sommets::List_sommets(const int* lis_som, const int* lis_per, int nb_som) {
    construit(lis_som, lis_per, nb_som);
}

List_sommets::List_sommets(const int* lis_som, int nb_som) { construit(lis_som, lis_som, nb_som); }

void List_sommets::construit(const int* lis_som, const int* lis_per, int nb_som) {
    const std::size_t n = nb_som > 0 ? static_cast<std::size_t>(nb_som) : 0;
    sommets_.resize(n);
    index_.reset(n);
    // One component record per distinct initial label, in order of first appearance.
    netstage::IdIndex par_label(n);
    for (std::size_t i = 0; i < n; ++i) {
        index_.insert_first(lis_som[i], static_cast<int>(i));
        const int next = static_cast<int>(label_.size());
        const int comp = par_label.insert_first(lis_per[i], next);
        if (comp == next) label_.push_back(lis_per[i]);
        sommets_[i] = Sommet{lis_som[i], comp};
    }
    comps_.reset(static_cast<int>(label_.size()));
}

void List_sommets::fusionne(int v1, int v2) {
    const int a = comps_.find(sommets_[v1].comp);
    const int b = comps_.find(sommets_[v2].comp);
    if (a == b) return;
    const int label = std::max(label_[a], label_[b]);
    label_[comps_.unite_roots(a, b)] = label;
}

List_aretes::List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                         const List_sommets& list) {
    const std::size_t n = nb_ar > 0 ? static_cast<std::size_t>(nb_ar) : 0;
    aretes_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int s1 = list.cherche_sommet(lis_s1[i]);
        if (s1 < 0) continue;
        const int s2 = list.cherche_sommet(lis_s2[i]);
        if (s2 < 0) continue;
        const double poids = lis_poi ? lis_poi[i] : 0.0;
        if (std::isnan(poids)) continue;
        aretes_.push_back(Arete{s1, s2, poids});
    }
}

void List_aretes::trier() {
    // A stable sort gives exactly the order of exchanging neighbours only when the earlier cost is
    // strictly greater; with NaN excluded, `<` is a strict weak order (and -0.0 equals 0.0).
    std::stable_sort(aretes_.begin() + static_cast<std::ptrdiff_t>(tete_), aretes_.end(),
                     [](const Arete& a, const Arete& b) { return a.poids < b.poids; });
}

}  // namespace netstage1
