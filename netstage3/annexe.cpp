// annexe.cpp -- vertex and link lists of the shortest-path library, and the labelling of a search.
#include "annexe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace netstage3 {

List_sommets::List_sommets(const int* lis_som, int nb_som) : ordre_(nb_som) {
    const std::size_t n = nb_som > 0 ? static_cast<std::size_t>(nb_som) : 0;
    sommets_.resize(n);
    for (std::size_t i = 0; i < n; ++i) sommets_[i] = Sommet{lis_som[i], -1.0, 0.0, false, -1};
    // The first index of each identifier (a direct table when the identifiers are dense).
    index_.build(lis_som, n);
}

List_sommets::List_sommets(const List_sommets& modele, Pour_recherche)
    : sommets_(modele.sommets_.size()), ordre_(modele.donne_nb_sommets()) {
    // Only the identifiers are read: the model's searches may be writing its labels meanwhile.
    for (std::size_t v = 0; v < sommets_.size(); ++v) sommets_[v] = Sommet{modele.sommets_[v].id, -1.0, 0.0, false, -1};
}

std::size_t List_sommets::octets_par_copie() const {
    return sommets_.size() * (sizeof(Sommet) + Ordre_dist::octets_par_sommet());
}

bool List_sommets::rejoue(const Journal& j, int dep) {
    remet(dep);
    ordre_.nouvelle_recherche();
    return ordre_.rejoue(j);
}

std::vector<int> List_sommets::ordre() const {
    std::vector<int> o = ordre_.ordre();
    if (!hote_.empty())
        for (int& v : o) v = hote_[static_cast<std::size_t>(v)];
    return o;
}

void List_sommets::renumerote(const std::vector<int>& nouveau) {
    const std::size_t n = sommets_.size();
    std::vector<Sommet> s(n);
    std::vector<int> hote(n);
    for (std::size_t v = 0; v < n; ++v) {
        const std::size_t u = static_cast<std::size_t>(nouveau[v]);
        s[u] = sommets_[v];
        hote[u] = hote_.empty() ? static_cast<int>(v) : hote_[v];
    }
    sommets_.swap(s);
    hote_.swap(hote);
    // Lookups keep the first vertex in the host's order: the index still gives host indices.
    par_hote_.assign(n, 0);
    for (std::size_t u = 0; u < n; ++u) par_hote_[static_cast<std::size_t>(hote_[u])] = static_cast<int>(u);
    ordre_.rangs(hote_);
}

void List_sommets::remet(int dep) {
    // Only the vertices the previous search changed can carry labels other than the initial ones.
    for (const int v : ordre_.touches()) {
        Sommet& s = sommets_[static_cast<std::size_t>(v)];
        s.dist = -1.0;
        s.poids = 0.0;
        s.fait = false;
        s.predec = dep;
        s.arete = -1;
        s.arete_de = -1;
    }
}

void List_sommets::init_dijkstra(int dep) {
    remet(dep);
    ordre_.nouvelle_recherche();
    Sommet& d = sommets_[static_cast<std::size_t>(dep)];
    d.predec = dep;
    d.arete = -1;
    d.arete_de = -1;
    d.poids = 0.0;
    d.fait = true;
    d.dist = 0.0;
    ordre_.change(dep);
}

namespace {

// Calls garde(i, s1, s2) for each pair i (0 <= i < nb_ar, in index order) whose two ends are
// identifiers of `list`, s1 and s2 being their first vertices.
template <class F>
void paires_connues(const int* lis_s1, const int* lis_s2, int nb_ar, const List_sommets& list,
                    F&& garde) {
    const std::size_t m = nb_ar > 0 ? static_cast<std::size_t>(nb_ar) : 0;
    for (std::size_t i = 0; i < m; ++i) {
        const int s1 = list.cherche_sommet(lis_s1[i]);
        if (s1 < 0) continue;
        const int s2 = list.cherche_sommet(lis_s2[i]);
        if (s2 < 0) continue;
        garde(i, s1, s2);
    }
}

}  // namespace

List_aretes::List_aretes(const int* lis_s1, const int* lis_s2, const double* lis_poi, int nb_ar,
                         const List_sommets& list) {
    paires_connues(lis_s1, lis_s2, nb_ar, list, [&](std::size_t i, int s1, int s2) {
        if (std::isfinite(lis_poi[i])) aretes_.push_back(Arete{s1, s2, lis_poi[i]});
    });
    r_.nb = static_cast<int>(aretes_.size());
    r_.tete = 0;
    r_.queue = r_.nb - 1;
    for (const Arete& a : aretes_) couts_negatifs_ |= a.poids < 0.0;

    construit_voisins(static_cast<std::size_t>(list.donne_nb_sommets()));
    // Parallel links: a neighbour met twice in one vertex's adjacency.
    const std::size_t n = static_cast<std::size_t>(list.donne_nb_sommets());
    r_.etat.assign(aretes_.size(), 0);
    r_.sorties.reserve(aretes_.size());
    std::vector<int> vu(n, -1);  // per neighbour: its entry in the adjacency being scanned
    for (std::size_t v = 0; v < n; ++v) {
        for (std::size_t p = debut_[v]; p < debut_[v + 1]; ++p) {
            const Voisin& w = voisins_[p];
            int& premier = vu[static_cast<std::size_t>(w.som)];
            if (premier >= 0 && static_cast<std::size_t>(premier) >= debut_[v]) {
                r_.etat[static_cast<std::size_t>(w.arete)] = kParallele;
                r_.etat[static_cast<std::size_t>(voisins_[static_cast<std::size_t>(premier)].arete)] =
                    kParallele;
            } else {
                premier = static_cast<int>(p);
            }
        }
    }
    marque_paralleles();
}

void List_aretes::marque_paralleles() {
    for (Voisin& w : voisins_)
        if (r_.etat[static_cast<std::size_t>(w.arete & ~kMarqueParallele)] & kParallele) w.arete |= kMarqueParallele;
}

void List_aretes::construit_voisins(std::size_t n) {
    // Adjacency by vertex, each vertex's links in list order (a counting sort by end).
    debut_.assign(n + 1, 0);
    for (const Arete& a : aretes_) {
        if (a.som1 == a.som2) continue;
        ++debut_[static_cast<std::size_t>(a.som1) + 1];
        ++debut_[static_cast<std::size_t>(a.som2) + 1];
    }
    for (std::size_t v = 0; v < n; ++v) debut_[v + 1] += debut_[v];
    voisins_.resize(debut_[n]);
    std::vector<std::size_t> suivant(debut_.begin(), debut_.end() - 1);
    for (std::size_t k = 0; k < aretes_.size(); ++k) {
        const Arete& a = aretes_[k];
        if (a.som1 == a.som2) continue;
        voisins_[suivant[static_cast<std::size_t>(a.som1)]++] =
            Voisin{a.som2, static_cast<int>(k), a.poids};
        voisins_[suivant[static_cast<std::size_t>(a.som2)]++] =
            Voisin{a.som1, static_cast<int>(k), a.poids};
    }
}

void List_aretes::renumerote(List_sommets& list) {
    const std::size_t n = static_cast<std::size_t>(list.donne_nb_sommets());
    if (n == 0 || debut_.size() != n + 1) return;
    // Breadth-first: file holds the vertices in the order they are numbered.
    std::vector<int> nouveau(n, -1), file;
    file.reserve(n);
    for (std::size_t r = 0; r < n; ++r) {
        if (nouveau[r] >= 0) continue;
        nouveau[r] = static_cast<int>(file.size());
        file.push_back(static_cast<int>(r));
        for (std::size_t t = file.size() - 1; t < file.size(); ++t) {
            const std::size_t v = static_cast<std::size_t>(file[t]);
            for (std::size_t p = debut_[v]; p < debut_[v + 1]; ++p) {
                const std::size_t w = static_cast<std::size_t>(voisins_[p].som);
                if (nouveau[w] >= 0) continue;
                nouveau[w] = static_cast<int>(file.size());
                file.push_back(static_cast<int>(w));
            }
        }
    }
    list.renumerote(nouveau);
    for (Arete& a : aretes_) {
        a.som1 = nouveau[static_cast<std::size_t>(a.som1)];
        a.som2 = nouveau[static_cast<std::size_t>(a.som2)];
    }
    // The adjacency in the new numbering: each vertex's entries as they were (in list order), its
    // block read whole, the blocks written one after the other.
    std::vector<std::size_t> debut(n + 1);
    std::vector<Voisin> voisins(voisins_.size());
    std::size_t place = 0;
    for (std::size_t u = 0; u < n; ++u) {
        const std::size_t v = static_cast<std::size_t>(file[u]);
        debut[u] = place;
        for (std::size_t p = debut_[v]; p < debut_[v + 1]; ++p) {
            Voisin w = voisins_[p];
            w.som = nouveau[static_cast<std::size_t>(w.som)];
            voisins[place++] = w;
        }
    }
    debut[n] = place;
    debut_.swap(debut);
    voisins_.swap(voisins);
}

List_aretes::List_aretes(const int* lis_s1, const int* lis_s2, int nb_ar, const List_sommets& list) {
    paires_connues(lis_s1, lis_s2, nb_ar, list,
                   [this](std::size_t, int s1, int s2) { aretes_.push_back(Arete{s1, s2, 0.0}); });
    r_.nb = static_cast<int>(aretes_.size());
}

void List_aretes::restaure(Retraits& r) const {
    for (const int k : r.sorties) r.etat[static_cast<std::size_t>(k)] &= ~kSortie;
    r.sorties.clear();
    r.nb = static_cast<int>(aretes_.size());
    r.tete = 0;
    r.queue = r.nb - 1;
}

Retraits List_aretes::retraits() const {
    Retraits r;
    r.etat = r_.etat;
    for (char& e : r.etat) e &= ~kSortie;
    // A search takes out one link per vertex it settles after its origin.
    r.sorties.reserve(std::min(aretes_.size(), debut_.size() >= 2 ? debut_.size() - 2 : 0));
    r.nb = static_cast<int>(aretes_.size());
    r.queue = r.nb - 1;
    return r;
}

void List_aretes::init_dijkstra(int dep, List_sommets& list_s) const {
    list_s.init_dijkstra(dep);
    if (debut_.empty()) return;
    const std::size_t v = static_cast<std::size_t>(dep);
    for (std::size_t p = debut_[v]; p < debut_[v + 1]; ++p)
        list_s.relache(voisins_[p].som, voisins_[p].poids, dep, voisins_[p].arete, voisins_[p].poids);
}


int List_aretes::cherche_arete(int som, List_sommets& list_s, Retraits& r) const {
    const int pred = list_s[som].predec;
    // Trial order of the links: the head, the tail, then the others from the second on. Of
    // equally cheap links (IEEE equality: -0.0 equals 0.0) the first tried is taken.
    const auto essai = [&r](int k) { return k == r.tete ? 0 : k == r.queue ? 1 : 2; };
    int choix = -1, rang_choix = 3;
    double cout = 0.0;
    const std::size_t v = static_cast<std::size_t>(som);
    for (std::size_t p = debut_[v]; p < debut_[v + 1]; ++p) {
        const Voisin& w = voisins_[p];
        const int k = w.arete & ~kMarqueParallele;
        if (w.som != pred || (r.etat[static_cast<std::size_t>(k)] & kSortie)) continue;
        const int r = essai(k);
        // Adjacency is in list order, so among equal trial ranks the earliest link comes first.
        if (choix < 0 || w.poids < cout || (!(cout < w.poids) && r < rang_choix)) {
            choix = k;
            rang_choix = r;
            cout = w.poids;
        }
    }
    if (choix < 0) return -1;
    return prend(choix, cout, som, list_s, r);
}

void List_aretes::trier_id(const List_sommets& list) {
    // Each row keyed once by its two identifiers (in signed order) and its place: sorting the keys
    // is the stable sort, and of equal pairs the first appended comes first.
    struct Cle {
        std::uint64_t paire;
        std::size_t place;
    };
    const auto cle = [](int id) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(id) ^ 0x80000000u); };
    std::vector<Cle> cles(aretes_.size());
    for (std::size_t i = 0; i < aretes_.size(); ++i)
        cles[i] = Cle{(cle(list[aretes_[i].som1].id) << 32) | cle(list[aretes_[i].som2].id), i};
    std::sort(cles.begin(), cles.end(), [](const Cle& a, const Cle& b) {
        return a.paire != b.paire ? a.paire < b.paire : a.place < b.place;
    });
    std::vector<Arete> triees;
    triees.reserve(cles.size());
    for (std::size_t i = 0; i < cles.size(); ++i)
        if (i == 0 || cles[i].paire != cles[i - 1].paire) triees.push_back(aretes_[cles[i].place]);
    aretes_.swap(triees);
    r_.nb = static_cast<int>(aretes_.size());
}

}  // namespace netstage3
