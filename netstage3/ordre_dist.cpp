// ordre_dist.cpp -- the order of the vertex list under repeated stable sorts by distance.
#include "ordre_dist.h"

#include <algorithm>
#include <cstddef>

namespace netstage3 {

Ordre_dist::Ordre_dist(int n) {
    const std::size_t taille = n > 0 ? static_cast<std::size_t>(n) : 0;
    etat_.resize(taille);
    for (std::size_t v = 0; v < taille; ++v)
        etat_[v] = Etat{-1.0, static_cast<std::int64_t>(v), -1, 0};
    haut_ = static_cast<std::int64_t>(taille) - 1;
}

void Ordre_dist::monte(std::size_t i, const Entree& e) {
    while (i > 0) {
        const std::size_t parent = (i - 1) / 4;
        if (!avant(e, tas_[parent])) break;
        place(i, tas_[parent]);
        i = parent;
    }
    place(i, e);
}

void Ordre_dist::descend(std::size_t i, const Entree& e) {
    const std::size_t n = tas_.size();
    for (;;) {
        const std::size_t premier = 4 * i + 1;
        if (premier >= n) break;
        std::size_t min = premier;
        if (premier + 4 <= n) {
            // All four children: the smaller of each pair, then of the two.
            const std::size_t a = avant(tas_[premier + 1], tas_[premier]) ? premier + 1 : premier;
            const std::size_t b = avant(tas_[premier + 3], tas_[premier + 2]) ? premier + 3 : premier + 2;
            min = avant(tas_[b], tas_[a]) ? b : a;
        } else {
            for (std::size_t c = premier + 1; c < n; ++c)
                if (avant(tas_[c], tas_[min])) min = c;
        }
        if (!avant(tas_[min], e)) break;
        place(i, tas_[min]);
        i = min;
    }
    place(i, e);
}

void Ordre_dist::met(const Entree& e) {
    const int t = etat_[static_cast<std::size_t>(e.v)].tas;
    if (t < 0) {
        tas_.push_back(e);
        monte(tas_.size() - 1, e);
        return;
    }
    const std::size_t i = static_cast<std::size_t>(t);
    if (i > 0 && avant(e, tas_[(i - 1) / 4])) monte(i, e);
    else descend(i, e);
}

void Ordre_dist::enleve(int v) {
    Etat& ev = etat_[static_cast<std::size_t>(v)];
    const std::size_t i = static_cast<std::size_t>(ev.tas);
    ev.tas = -1;
    const Entree dernier = tas_.back();
    tas_.pop_back();
    if (i == tas_.size()) return;
    if (i > 0 && avant(dernier, tas_[(i - 1) / 4])) monte(i, dernier);
    else descend(i, dernier);
}

int Ordre_dist::tri(const Sommet* s) {
    trie_ = true;
    // The vertices whose value differs from their value at the previous sort, in their old order.
    changes_.clear();
    std::int64_t montent = 0;  // how many arrive from below
    for (const int v : sales_) {
        Etat& e = etat_[static_cast<std::size_t>(v)];
        e.drapeaux &= static_cast<unsigned char>(~kSale);
        const double d = s[v].dist;
        if (d == e.val) continue;
        montent += d > e.val;
        changes_.push_back(Change{Entree{e.val, e.cpt, v}, d});
    }
    sales_.clear();
    // Few at a time (the links of the vertex settled last): an insertion sort.
    for (std::size_t i = 1; i < changes_.size(); ++i) {
        const Change x = changes_[i];
        std::size_t j = i;
        for (; j > 0 && avant(x.ancien, changes_[j - 1].ancien); --j) changes_[j] = changes_[j - 1];
        changes_[j] = x;
    }
    // Arriving from below: before every vertex of the new value; from above: after every one. In
    // both groups the first in old order stays first.
    std::int64_t dessous = bas_ - montent;
    bas_ = dessous;
    for (const Change& c : changes_) {
        Etat& e = etat_[static_cast<std::size_t>(c.ancien.v)];
        e.cpt = c.nouveau > c.ancien.val ? dessous++ : ++haut_;
        e.val = c.nouveau;
        if (c.nouveau >= 0.0 && !s[c.ancien.v].fait) met(Entree{e.val, e.cpt, c.ancien.v});
        else if (e.tas >= 0) enleve(c.ancien.v);
    }
    // The heap holds every unsettled vertex at 0.0 or more, and the vertices settled since.
    while (!tas_.empty()) {
        const int v = tas_.front().v;
        if (s[v].fait) {
            enleve(v);
            continue;
        }
        Etat& e = etat_[static_cast<std::size_t>(v)];
        if (!(e.drapeaux & kChoisi)) {
            e.drapeaux |= kChoisi;
            choisis_.push_back(v);
        }
        return v;
    }
    return -1;
}

namespace {

// Sorts v under `avant`, cheaply when it is nearly sorted already: an insertion sort while the
// moves stay few, a full sort otherwise.
template <class T, class Avant>
void trie_presque(std::vector<T>& v, Avant avant) {
    std::size_t budget = 8 * v.size() + 64;
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (!avant(v[i], v[i - 1])) continue;
        const T x = v[i];
        std::size_t j = i;
        for (; j > 0 && avant(x, v[j - 1]); --j) {
            v[j] = v[j - 1];
            if (budget-- == 0) {
                v[j - 1] = x;
                std::sort(v.begin(), v.end(), avant);
                return;
            }
        }
        v[j] = x;
    }
}

}  // namespace

void Ordre_dist::nouvelle_recherche() {
    if (trie_) {
        // Order at the last sort: the vertices below value -1.0 first, then those at -1.0 (the
        // untouched ones among them) with their counters, then those above. Those below and above
        // take new counters beyond the ends of the range in use, in label order.
        // The vertices chosen by the sorts come in nearly their final order (exactly, unless zero
        // or negative costs intervene): sort the others and merge.
        const auto cmp = [](const Entree& a, const Entree& b) { return avant(a, b); };
        dessous_.clear();
        dessus_.clear();
        choisis_e_.clear();
        for (const int v : choisis_)
            if (etat_[static_cast<std::size_t>(v)].val > -1.0) choisis_e_.push_back(entree(v));
        for (const int v : touches_) {
            const Etat& e = etat_[static_cast<std::size_t>(v)];
            if (e.val < -1.0) dessous_.push_back(entree(v));
            if (e.val > -1.0 && !(e.drapeaux & kChoisi)) dessus_.push_back(entree(v));
        }
        std::sort(dessous_.begin(), dessous_.end(), cmp);
        std::sort(dessus_.begin(), dessus_.end(), cmp);
        trie_presque(choisis_e_, cmp);
        bas_ -= static_cast<std::int64_t>(dessous_.size());
        for (std::size_t k = 0; k < dessous_.size(); ++k)
            etat_[static_cast<std::size_t>(dessous_[k].v)].cpt = bas_ + static_cast<std::int64_t>(k);
        // Merge the chosen and the others into counters above every one in use.
        std::size_t i = 0, j = 0;
        while (i < dessus_.size() || j < choisis_e_.size()) {
            const bool autre = j == choisis_e_.size() ||
                               (i < dessus_.size() && cmp(dessus_[i], choisis_e_[j]));
            const int v = autre ? dessus_[i++].v : choisis_e_[j++].v;
            etat_[static_cast<std::size_t>(v)].cpt = ++haut_;
        }
    }
    for (const int v : touches_) {
        Etat& e = etat_[static_cast<std::size_t>(v)];
        e.val = -1.0;
        e.tas = -1;
        e.drapeaux = 0;
    }
    choisis_.clear();
    touches_.clear();
    sales_.clear();
    tas_.clear();
    trie_ = false;
}

std::vector<int> Ordre_dist::ordre() const {
    std::vector<Entree> tous;
    tous.reserve(etat_.size());
    for (std::size_t v = 0; v < etat_.size(); ++v) tous.push_back(entree(static_cast<int>(v)));
    std::sort(tous.begin(), tous.end(), [](const Entree& a, const Entree& b) { return avant(a, b); });
    std::vector<int> res;
    res.reserve(tous.size());
    for (const Entree& e : tous) res.push_back(e.v);
    return res;
}

}  // namespace netstage3
