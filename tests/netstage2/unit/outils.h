// outils.h -- small fixtures for the looping library's class tests.
#ifndef NETSTAGE2_TEST_OUTILS_H
#define NETSTAGE2_TEST_OUTILS_H

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "annexe.h"

namespace netstage2::test {

// What a dump operation writes, byte for byte.
template <class F>
std::string capture(F&& dump) {
    FILE* f = std::tmpfile();
    dump(f);
    std::fflush(f);
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    std::fclose(f);
    return s;
}

// Vertices 1 .. n (or the given identifiers) with their sup and taille, and a graph over links.
struct Reseau {
    std::unique_ptr<List_sommets> som;
    std::unique_ptr<List_aretes> ar;
    std::unique_ptr<Graphe> graphe;

    Reseau(std::vector<int> ids, std::vector<int> sup, std::vector<int> taille,
           const std::vector<std::pair<int, int>>& liens, int param1 = 0) {
        som = std::make_unique<List_sommets>(ids.data(), sup.data(), taille.data(),
                                             static_cast<int>(ids.size()));
        ar = std::make_unique<List_aretes>();
        for (auto [a, b] : liens) ar->ajout_arete(a, b, 1.0, som.get());
        graphe = std::make_unique<Graphe>(ar.get(), param1, 0);
    }

    // Vertices 1 .. n, sup 0, taille 0 unless given.
    static Reseau simple(int n, const std::vector<std::pair<int, int>>& liens,
                         std::vector<int> sup = {}, std::vector<int> taille = {}, int param1 = 0) {
        std::vector<int> ids;
        for (int i = 1; i <= n; ++i) ids.push_back(i);
        sup.resize(static_cast<std::size_t>(n), 0);
        taille.resize(static_cast<std::size_t>(n), 0);
        return Reseau(ids, sup, taille, liens, param1);
    }

    Point_graphe* pt(int id) const { return graphe->cherche_pt_graphe(id); }

    // The identifiers of the points, in list order.
    std::vector<int> ordre() const {
        std::vector<int> v;
        for (Elt_pt_graphe* e = graphe->first; e; e = e->suiv) v.push_back(e->pt_graphe->som->id);
        return v;
    }
    // The loop number of each point, in list order.
    std::vector<int> boucles() const {
        std::vector<int> v;
        for (Elt_pt_graphe* e = graphe->first; e; e = e->suiv) v.push_back(e->pt_graphe->id_boucle);
        return v;
    }
};

inline std::vector<int> voisins_de(const Point_graphe* p) {
    std::vector<int> v;
    for (const Elt_sommet* e = p->list_voisins->first; e; e = e->suiv) v.push_back(e->som->id);
    return v;
}

}  // namespace netstage2::test

#endif  // NETSTAGE2_TEST_OUTILS_H
