// annexe.cpp -- vertex and link lists of the spanning-tree library.
#include "annexe.h"

#include <algorithm>
#include <cmath>

#include "cle_cout.h"
#include "tri_radix.h"

namespace netstage1 {

List_sommets::List_sommets(const int* lis_som, const int* lis_per, int nb_som) {
    construit(lis_som, lis_per, nb_som);
}

List_sommets::List_sommets(const int* lis_som, int nb_som) { construit(lis_som, lis_som, nb_som); }

void List_sommets::construit(const int* lis_som, const int* lis_per, int nb_som) {
    const std::size_t n = nb_som > 0 ? static_cast<std::size_t>(nb_som) : 0;
    ids_.assign(lis_som, lis_som + n);
    label_.assign(lis_per, lis_per + n);
    index_.reset(n);
    composantes_.reset(static_cast<int>(n));
    // Vertices with one label start in one set, joined to the first vertex carrying it. When every
    // label is the vertex's identifier, that vertex is the identifier's first vertex.
    if (std::equal(lis_som, lis_som + n, lis_per)) {
        for (std::size_t i = 0; i < n; ++i) {
            const int premier = index_.insert_first(lis_som[i], static_cast<int>(i));
            if (premier != static_cast<int>(i)) composantes_.unite_roots(premier, static_cast<int>(i));
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) index_.insert_first(lis_som[i], static_cast<int>(i));
    netstage::IdIndex par_label(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int premier = par_label.insert_first(lis_per[i], static_cast<int>(i));
        if (premier != static_cast<int>(i)) composantes_.unite(premier, static_cast<int>(i));
    }
}

void List_sommets::fusionne_racines(int a, int b) {
    const int label = std::max(label_[static_cast<std::size_t>(a)], label_[static_cast<std::size_t>(b)]);
    label_[static_cast<std::size_t>(composantes_.unite_roots(a, b))] = label;
}

List_aretes::List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                         const List_sommets& list) {
    const std::size_t n = nb_ar > 0 ? static_cast<std::size_t>(nb_ar) : 0;
    liens_.reserve(n);
    // Lookups in a large index wait on memory: the slots of the links a few places ahead are
    // requested early.
    constexpr std::size_t kAvance = 16;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAvance < n) {
            list.anticipe(lis_s1[i + kAvance]);
            list.anticipe(lis_s2[i + kAvance]);
        }
        const int s1 = list.cherche_sommet(lis_s1[i]);
        if (s1 < 0) continue;
        const int s2 = list.cherche_sommet(lis_s2[i]);
        if (s2 < 0) continue;
        const double poids = lis_poi ? lis_poi[i] : 0.0;
        if (std::isnan(poids)) continue;
        const std::uint32_t signe = poids == 0.0 && std::signbit(poids) ? kZeroNegatif : 0;
        liens_.push_back(
            Lien{cle(poids), static_cast<std::uint32_t>(s1) | signe, static_cast<std::uint32_t>(s2)});
    }
}

Arete List_aretes::arete(const Lien& l) {
    return Arete{static_cast<int>(l.bouts1 & ~kZeroNegatif), static_cast<int>(l.som2),
                 cout(l.cle, (l.bouts1 & kZeroNegatif) != 0)};
}

void List_aretes::trier() {
    // Keys are unsigned integers in the order of the costs (NaN excluded), equal exactly for equal
    // costs: a stable sort on them gives the order of exchanging neighbours only when the earlier
    // cost is strictly greater.
    if (tete_ > 0) liens_.erase(liens_.begin(), liens_.begin() + static_cast<std::ptrdiff_t>(tete_));
    tete_ = 0;
    Histogrammes h;
    for (const Lien& l : liens_) h.ajoute(l.cle);
    tri_radix(liens_, h);
}

}  // namespace netstage1
