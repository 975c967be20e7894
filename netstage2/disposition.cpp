// disposition.cpp -- the host's order of a sub-network's points and their depth-first ranks.
#include "disposition.h"

namespace netstage2 {

Disposition dispose(const std::vector<Lien_positions>& cours, const Sommets_hote& sommets,
                    std::vector<Rang>& rang_de_position, Moteur& moteur) {
    // The host's order of the points: first appearance on the links, the first end of a link
    // before its second end. rang_de_position holds each point's place in that order until the
    // ranks replace it.
    std::vector<int> points;  // host's order -> position
    const auto hote_de = [&](int p) {
        Rang& h = rang_de_position[p];
        if (h < 0) {
            h = static_cast<Rang>(points.size());
            points.push_back(p);
        }
        return h;
    };
    std::vector<std::pair<Rang, Rang>> liens_hote;
    liens_hote.reserve(cours.size());
    for (const auto& [p1, p2] : cours) {
        const Rang h1 = hote_de(p1);
        const Rang h2 = hote_de(p2);
        liens_hote.push_back({h1, h2});
    }
    // The ranks: a depth-first walk of the current links in preorder, from each point not yet
    // placed in the host's order, so that the points one walk of the analysis passes in a row lie
    // side by side in memory. Only the layout follows it: whatever depends on order reads the
    // host's order back (Moteur::ordre, Analyse::hote_).
    const Rang n = static_cast<Rang>(points.size());
    // By host's order: the first of its cells in adj, its rank (-1 until placed), its position and
    // values, side by side, so that reaching a point reads one record.
    struct Hote {
        int debut;
        Rang rang;
        int position;
        int id, sup, taille;
    };
    std::vector<Hote> pt(n + 1, Hote{0, -1, -1, 0, 0, 0});
    std::vector<int> adj(2 * liens_hote.size());
    for (const auto& [h1, h2] : liens_hote) {
        ++pt[h1 + 1].debut;
        ++pt[h2 + 1].debut;
    }
    for (Rang h = 0; h < n; ++h) {
        pt[h + 1].debut += pt[h].debut;
        const int p = points[h];
        pt[h].position = p;
        pt[h].id = sommets.id(p);
        pt[h].sup = sommets.sup(p);
        pt[h].taille = sommets.taille(p);
    }
    {
        std::vector<int> pos(n);
        for (Rang h = 0; h < n; ++h) pos[h] = pt[h].debut;
        for (const auto& [h1, h2] : liens_hote) {
            adj[pos[h1]++] = h2;
            adj[pos[h2]++] = h1;
        }
    }
    Disposition d;
    d.hote.assign(n, 0);
    moteur.reserve(n);
    Rang suivant = 0;
    // Gives h the next rank and its values; its neighbours' records are loaded meanwhile.
    const auto place = [&](Rang h) {
        Hote& e = pt[h];
        e.rang = suivant;
        d.hote[suivant] = h;
        moteur.ajoute_point(e.id, e.sup, e.taille);
        rang_de_position[e.position] = suivant;
        ++suivant;
        for (int q = e.debut; q < pt[h + 1].debut; ++q) __builtin_prefetch(&pt[adj[q]]);
    };
    std::vector<std::pair<Rang, int>> pile;  // a point (host's order) and its next cell
    for (Rang s = 0; s < n; ++s) {
        if (pt[s].rang >= 0) continue;
        place(s);
        pile.push_back({s, pt[s].debut});
        while (!pile.empty()) {
            auto& [h, q] = pile.back();
            if (q == pt[h + 1].debut) {
                pile.pop_back();
                continue;
            }
            const Rang v = adj[q++];
            if (pt[v].rang >= 0) continue;
            place(v);
            pile.push_back({v, pt[v].debut});
        }
    }
    d.place.resize(n);
    for (Rang h = 0; h < n; ++h) d.place[h] = pt[h].rang;
    d.liens.reserve(liens_hote.size());
    for (const auto& [h1, h2] : liens_hote) d.liens.push_back({d.place[h1], d.place[h2]});
    return d;
}

}  // namespace netstage2
