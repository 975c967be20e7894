// ordre_dist.cpp -- the order of the vertex list under repeated stable sorts by distance.
#include "ordre_dist.h"

#include <algorithm>
#include <cstddef>

namespace netstage3 {

Ordre_dist::Ordre_dist(int n) {
    static_assert(cle(-1.0) == kMoinsUn && cle(0.0) == kZeroDist && cle(-0.0) == kZeroDist);
    static_assert(cle(-2.0) < cle(-1.0) && cle(-1.0) < cle(-0.5) && cle(0.5) < cle(1.0));
    const std::size_t taille = n > 0 ? static_cast<std::size_t>(n) : 0;
    etat_.resize(taille);
    for (std::size_t v = 0; v < taille; ++v)
        etat_[v] = Etat{kMoinsUn, kZero + v, -1, 0};
    haut_ = kZero + taille - 1;
    touches_.reserve(taille);
    sales_.reserve(taille);
    choisis_.reserve(taille);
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
            if (etat_[static_cast<std::size_t>(v)].val > kMoinsUn) choisis_e_.push_back(entree(v));
        // Every touched vertex goes back to value -1.0 (the lists hold copies of the labels).
        for (const int v : touches_) {
            Etat& e = etat_[static_cast<std::size_t>(v)];
            if (e.val < kMoinsUn) dessous_.push_back(entree(v));
            if (e.val > kMoinsUn && !(e.drapeaux & kChoisi)) dessus_.push_back(entree(v));
            e.val = kMoinsUn;
            e.tas = -1;
            e.drapeaux = 0;
        }
        std::sort(dessous_.begin(), dessous_.end(), cmp);
        std::sort(dessus_.begin(), dessus_.end(), cmp);
        trie_presque(choisis_e_, cmp);
        bas_ -= dessous_.size();
        for (std::size_t k = 0; k < dessous_.size(); ++k)
            etat_[static_cast<std::size_t>(dessous_[k].v)].cpt = bas_ + k;
        // Merge the chosen and the others into counters above every one in use.
        // The others are few (the last reached ones): the runs of chosen between them are found by
        // binary search.
        const auto compte = [this](const Entree* debut, const Entree* fin) {
            for (const Entree* x = debut; x != fin; ++x) etat_[static_cast<std::size_t>(x->v)].cpt = ++haut_;
        };
        const Entree* c = choisis_e_.data();
        const Entree* const c_fin = c + choisis_e_.size();
        for (const Entree& x : dessus_) {
            const Entree* const run = std::lower_bound(c, c_fin, x, cmp);
            compte(c, run);
            c = run;
            etat_[static_cast<std::size_t>(x.v)].cpt = ++haut_;
        }
        compte(c, c_fin);
    } else {
        for (const int v : touches_) {
            Etat& e = etat_[static_cast<std::size_t>(v)];
            e.val = kMoinsUn;
            e.tas = -1;
            e.drapeaux = 0;
        }
    }
    choisis_.clear();
    touches_.clear();
    sales_.clear();
    for (std::size_t i = 0; i < taille_; ++i) tas_[i] = kSentinelle;
    taille_ = 0;
    trie_ = false;
}

bool Ordre_dist::rejoue(const Journal& j) {
    // Before the first sort every vertex is at -1.0, unflagged, out of the heap; only the counters
    // of those touched and the ends of the range in use change.
    const std::uint64_t bas = bas_, haut = haut_;
    avant_rejeu_.clear();
    std::size_t debut = 0, debut_egaux = 0;
    for (const Journal::Tri& t : j.tris) {
        trie_ = true;
        std::uint64_t montent = 0;
        std::size_t n = 0;
        if (changes_.size() < t.fin - debut) changes_.resize(t.fin - debut);
        for (std::size_t i = debut; i < t.fin; ++i) {
            const Journal::Change& c = j.changes[i];
            Etat& e = etat_[static_cast<std::size_t>(c.v)];
            montent += c.nouveau > e.val;
            if (!(e.drapeaux & kTouche)) {
                e.drapeaux |= kTouche;
                touches_.push(c.v);
                avant_rejeu_.emplace_back(c.v, e.cpt);
            }
            insere_change(n, c.v, c.nouveau);
        }
        debut = t.fin;
        reclasse(n, montent, [](int, const Etat&) {});
        // At a tie this order chooses the tied vertex of the smallest label.
        int choix = t.choisi;
        for (std::size_t i = debut_egaux; i < t.fin_egaux; ++i)
            if (avant(entree(j.egaux[i]), entree(choix))) choix = j.egaux[i];
        debut_egaux = t.fin_egaux;
        if (choix != t.choisi) {
            for (const auto& [v, cpt] : avant_rejeu_) etat_[static_cast<std::size_t>(v)] = Etat{kMoinsUn, cpt, -1, 0};
            bas_ = bas;
            haut_ = haut;
            touches_.clear();
            choisis_.clear();
            trie_ = false;
            return false;
        }
        if (t.choisi >= 0) marque_choisi(t.choisi);
    }
    return true;
}

void Ordre_dist::clos() {
    Journal& j = *journal_;
    j.libre = false;
    j.suite.clear();
    if (j.inutilisable || !j.egaux.empty() || !trie_) return;
    // The chosen come by value (no choice was a tie, no cost is negative), the others are the
    // last reached: sort those, then merge, every value strictly after the one before.
    dessus_.clear();
    for (const int v : touches_) {
        const Etat& e = etat_[static_cast<std::size_t>(v)];
        if (e.val < kMoinsUn) return;
        if (e.val > kMoinsUn && !(e.drapeaux & kChoisi)) dessus_.push_back(entree(v));
    }
    std::sort(dessus_.begin(), dessus_.end(), [](const Entree& a, const Entree& b) { return a.val < b.val; });
    std::uint64_t derniere = kMoinsUn;
    const auto suit = [&](int v) {
        const std::uint64_t val = etat_[static_cast<std::size_t>(v)].val;
        if (val <= derniere) return false;
        derniere = val;
        j.suite.push_back(v);
        return true;
    };
    std::size_t k = 0;
    for (const int v : choisis_) {
        const std::uint64_t val = etat_[static_cast<std::size_t>(v)].val;
        for (; k < dessus_.size() && dessus_[k].val < val; ++k)
            if (!suit(dessus_[k].v)) return j.suite.clear();
        if (!suit(v)) return j.suite.clear();
    }
    for (; k < dessus_.size(); ++k)
        if (!suit(dessus_[k].v)) return j.suite.clear();
    j.libre = true;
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
