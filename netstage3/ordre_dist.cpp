// ordre_dist.cpp -- the order of the vertex list under repeated stable sorts by distance.
#include "ordre_dist.h"

#include <algorithm>
#include <cstddef>

namespace netstage3 {

Ordre_dist::Ordre_dist(int n) {
    const std::size_t taille = n > 0 ? static_cast<std::size_t>(n) : 0;
    tete_.assign(taille, -1);
    rang_.resize(taille);
    for (std::size_t v = 0; v < taille; ++v) rang_[v] = static_cast<std::int64_t>(v);
    haut_ = static_cast<std::int64_t>(taille) - 1;
    touche_.assign(taille, 0);
    sale_.assign(taille, 0);
    choisi_.assign(taille, 0);
}

void Ordre_dist::change(int v) {
    if (!sale_[v]) {
        sale_[v] = 1;
        sales_.push_back(v);
    }
    if (!touche_[v]) {
        touche_[v] = 1;
        touches_.push_back(v);
    }
}

Ordre_dist::Entree Ordre_dist::entree(int v) const {
    const int rec = tete_[v];
    return Entree{rec >= 0 ? traces_[rec].val : -1.0, rec, v};
}

bool Ordre_dist::avant_a_egalite(const Entree& a, const Entree& b) const {
    // Walk both histories backwards over the union of their change points. A record with t == 1
    // is the first segment of its chain; "no record" (-1) stands for -1.0 from sort 1 on.
    int i = a.rec, j = b.rec;
    int ti = i >= 0 ? traces_[i].t : 1;
    int tj = j >= 0 ? traces_[j].t : 1;
    while (ti > 1 || tj > 1) {
        // The later change point ends the segment being compared; step back past it.
        const int t = std::max(ti, tj);
        if (ti == t) i = traces_[i].prec;
        if (tj == t) j = traces_[j].prec;
        const double vi = i >= 0 ? traces_[i].val : -1.0;
        const double vj = j >= 0 ? traces_[j].val : -1.0;
        if (vi < vj) return true;
        if (vj < vi) return false;
        ti = i >= 0 ? traces_[i].t : 1;
        tj = j >= 0 ? traces_[j].t : 1;
    }
    return rang_[a.v] < rang_[b.v];
}

int Ordre_dist::contre_non_atteint(int v) const {
    for (int i = tete_[v]; i >= 0; i = traces_[i].prec) {
        if (traces_[i].val < -1.0) return -1;
        if (traces_[i].val > -1.0) return 1;
    }
    return 0;
}

void Ordre_dist::pousse(const Entree& e) {
    std::size_t i = tas_.size();
    tas_.push_back(e);
    while (i > 0) {
        const std::size_t parent = (i - 1) / 4;
        if (!avant(e, tas_[parent])) break;
        tas_[i] = tas_[parent];
        i = parent;
    }
    tas_[i] = e;
}

void Ordre_dist::retire_sommet() {
    const Entree e = tas_.back();
    tas_.pop_back();
    const std::size_t n = tas_.size();
    if (n == 0) return;
    std::size_t i = 0;
    for (;;) {
        const std::size_t premier = 4 * i + 1;
        if (premier >= n) break;
        std::size_t min = premier;
        const std::size_t fin = std::min(premier + 4, n);
        for (std::size_t c = premier + 1; c < fin; ++c)
            if (avant(tas_[c], tas_[min])) min = c;
        if (!avant(tas_[min], e)) break;
        tas_[i] = tas_[min];
        i = min;
    }
    tas_[i] = e;
}

int Ordre_dist::tri(const Sommet* s) {
    ++nb_tris_;
    for (const int v : sales_) {
        sale_[v] = 0;
        traces_.push_back(Trace{s[v].dist, nb_tris_, tete_[v]});
        tete_[v] = static_cast<int>(traces_.size()) - 1;
        if (!s[v].fait && s[v].dist >= 0.0) pousse(Entree{s[v].dist, tete_[v], v});
    }
    sales_.clear();
    // Every unsettled vertex at 0.0 or more has exactly one live entry: the one made at the sort
    // of its newest record (its distance has not changed since, so it is still at 0.0 or more).
    while (!tas_.empty()) {
        const Entree& e = tas_.front();
        if (e.rec == tete_[e.v] && !s[e.v].fait) {
            if (!choisi_[e.v]) {
                choisi_[e.v] = 1;
                choisis_.push_back(e.v);
            }
            return e.v;
        }
        retire_sommet();
    }
    return -1;
}

void Ordre_dist::nouvelle_recherche() {
    if (nb_tris_ > 0) {
        // Order at the last sort: vertices whose history ranks below "unreached throughout" first,
        // then the vertices equal to it (the untouched ones among them) in their previous order,
        // then those above it. The middle group keeps its ranks; the others get new ranks below
        // and above every rank in use.
        // The vertices chosen by the sorts come in nearly their final order (exactly, unless
        // equal distances or negative costs intervene): sort the others and merge.
        std::vector<Entree> dessous, dessus, choisis;
        for (const int v : choisis_)
            if (contre_non_atteint(v) > 0) choisis.push_back(entree(v));
        for (const int v : touches_) {
            if (tete_[v] < 0) continue;  // changed after the last sort only: order unaffected
            const int c = contre_non_atteint(v);
            if (c < 0) dessous.push_back(entree(v));
            if (c > 0 && !choisi_[v]) dessus.push_back(entree(v));
        }
        const auto cmp = [this](const Entree& a, const Entree& b) { return avant(a, b); };
        std::sort(dessous.begin(), dessous.end(), cmp);
        std::sort(dessus.begin(), dessus.end(), cmp);
        if (!std::is_sorted(choisis.begin(), choisis.end(), cmp))
            std::sort(choisis.begin(), choisis.end(), cmp);
        const std::size_t autres = dessus.size();
        dessus.insert(dessus.end(), choisis.begin(), choisis.end());
        std::inplace_merge(dessus.begin(), dessus.begin() + static_cast<std::ptrdiff_t>(autres),
                           dessus.end(), cmp);
        bas_ -= static_cast<std::int64_t>(dessous.size());
        for (std::size_t k = 0; k < dessous.size(); ++k)
            rang_[dessous[k].v] = bas_ + static_cast<std::int64_t>(k);
        for (const Entree& e : dessus) rang_[e.v] = ++haut_;
    }
    for (const int v : touches_) {
        tete_[v] = -1;
        touche_[v] = 0;
        sale_[v] = 0;
    }
    for (const int v : choisis_) choisi_[v] = 0;
    choisis_.clear();
    touches_.clear();
    sales_.clear();
    traces_.clear();
    tas_.clear();
    nb_tris_ = 0;
}

std::vector<int> Ordre_dist::ordre() const {
    std::vector<Entree> tous;
    tous.reserve(tete_.size());
    for (std::size_t v = 0; v < tete_.size(); ++v) tous.push_back(entree(static_cast<int>(v)));
    std::sort(tous.begin(), tous.end(),
              [this](const Entree& a, const Entree& b) { return avant(a, b); });
    std::vector<int> res;
    res.reserve(tous.size());
    for (const Entree& e : tous) res.push_back(e.v);
    return res;
}

}  // namespace netstage3
