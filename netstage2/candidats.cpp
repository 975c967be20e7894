// candidats.cpp -- candidate links: availability, gains, scores and their order.
#include "candidats.h"
#include "chainage.h"

#include <netstage/netstage2.h>

#include <algorithm>
#include <cinttypes>

namespace netstage2 {

// Turns the host's available links into candidates and finds the one to add next, by two routes
// that follow one rule. On the list, mise_a_jour_bouclage sets availability and gains from the
// points' fields, then trier scores the cells and relinks them in ascending order. Choix_candidat
// instead keeps a compact extract of the eligible candidates and scans it against the engine's
// state, leaving the list untouched. Ends are looked up when a candidate is built, so the graph's
// links must be recorded before that, and the graph analysed before gains are read.
Arete_bis::Arete_bis(int pt_id1, int pt_id2, double poi, Graphe* graph)
    : pt1(graph->cherche_pt_graphe(pt_id1)), pt2(graph->cherche_pt_graphe(pt_id2)), poids(poi) {
    // The lookup answers the last point for an identifier without one: such an end is unknown.
    extremites_connues = pt1 && pt2 && pt1->som->id == pt_id1 && pt2->som->id == pt_id2;
}

List_aretes_bis::List_aretes_bis(const int* lis_pt_id1, const int* lis_pt_id2,
                                 const double* lis_poi, int nb_art_bis, List_sommets* list_somm,
                                 Graphe* graph, int id_sr) {
    // A link with only one end in the sub-network is dropped. Index order becomes list order,
    // which later settles equal scores.
    for (int i = 0; i < nb_art_bis; ++i)
        if (list_somm->appartient_sr(lis_pt_id1[i], id_sr) &&
            list_somm->appartient_sr(lis_pt_id2[i], id_sr))
            ajout_arete(lis_pt_id1[i], lis_pt_id2[i], lis_poi[i], graph);
}

List_aretes_bis::List_aretes_bis(const int* lis_pt_id1, const int* lis_pt_id2,
                                 const double* lis_poi, const std::vector<int>& indices,
                                 Graphe* graph) {
    for (int i : indices) ajout_arete(lis_pt_id1[i], lis_pt_id2[i], lis_poi[i], graph);
}

List_aretes_bis::~List_aretes_bis() {
    detruit_cellules(first);
}

void List_aretes_bis::ajout_arete(int pt_id1, int pt_id2, double poi, Graphe* graph) {
    // The cell owns its Arete_bis and the list owns the cell, so candidate pointers handed out
    // elsewhere last only as long as this list.
    Elt_arete_bis* e = new Elt_arete_bis(pt_id1, pt_id2, poi, graph);
    chaine_en_queue(first, last, e);
    ++nb_aretes_bis;
}

void List_aretes_bis::mise_a_jour_bouclage(Graphe* graph) {
    for (Elt_arete_bis* e = first; e; e = e->suiv) {
        Arete_bis* a = e->art_bis;
        // Attachments compare as (reached by the securing walk, identifier of the branch).
        const bool meme_rattachement = !a->extremites_connues ||
                                       (a->pt1->rattache == a->pt2->rattache &&
                                        a->pt1->id_ar_rattach == a->pt2->id_ar_rattach);
        // The gains are cleared with the flag because calcule_truc also scores unavailable
        // candidates and would otherwise rank this one on an earlier sum.
        if (meme_rattachement) {
            a->ok = 0;
            a->nb_somm_secu = 0;
            a->nb_somm_sup_secu = 0;
            a->som_tail_secu = 0;
        } else if (!graph->voisins(a->pt1, a->pt2)) {
            // The ends lie on different attachments, so both sides' gains add up: 4 points secured
            // from one end and 3 from the other give 7.
            a->ok = 1;
            a->nb_somm_secu = a->pt1->nb_somm_secu + a->pt2->nb_somm_secu;
            a->nb_somm_sup_secu = a->pt1->nb_somm_sup_secu + a->pt2->nb_somm_sup_secu;
            a->som_tail_secu = a->pt1->som_tail_secu + a->pt2->som_tail_secu;
        }
    }
}

void List_aretes_bis::calcule_truc(const int* list_param_bouclage) {
    const bool par_points = list_param_bouclage[NETSTAGE2_SCORE_POINTS] == 1;
    const bool par_poids = list_param_bouclage[NETSTAGE2_PER_WEIGHT] != 0;
    for (Elt_arete_bis* e = first; e; e = e->suiv) {
        Arete_bis* a = e->art_bis;
        // The integer sum becomes a double before the division, so a gain of 7 over a weight of 2
        // scores 3.5.
        const double gain = static_cast<double>(par_points ? a->nb_somm_secu : a->som_tail_secu);
        a->truc = par_poids ? gain / a->poids : gain;
    }
}

void List_aretes_bis::trier(const int* list_param_bouclage) {
    // Scoring comes before the size test so that a lone candidate gets its truc too.
    calcule_truc(list_param_bouclage);
    if (nb_aretes_bis < 2) return;
    std::vector<Elt_arete_bis*> cellules;
    cellules.reserve(static_cast<std::size_t>(nb_aretes_bis));
    for (Elt_arete_bis* e = first; e; e = e->suiv) cellules.push_back(e);
    std::stable_sort(cellules.begin(), cellules.end(), [](const Elt_arete_bis* a, const Elt_arete_bis* b) {
        return rang_inferieur(a->art_bis->truc, b->art_bis->truc);
    });
    // Only the chaining changes: cells and candidates stay at their addresses, and the two outer
    // cells get the null ends that the list invariant requires.
    for (std::size_t i = 0; i < cellules.size(); ++i) {
        cellules[i]->prec = i > 0 ? cellules[i - 1] : nullptr;
        cellules[i]->suiv = i + 1 < cellules.size() ? cellules[i + 1] : nullptr;
    }
    first = cellules.front();
    last = cellules.back();
}

bool List_aretes_bis::reste_aretes_disp() const {
    for (const Elt_arete_bis* e = first; e; e = e->suiv)
        if (e->art_bis->ok == 1) return true;
    return false;
}

void List_aretes_bis::affiche(FILE* f) const {
    std::fprintf(f, "\nil y a %d arete(s).", nb_aretes_bis);
    std::fprintf(f, "\n        id1 - id2       nb_somm_secu / nb_somm_sup_secu / som_tail_secu   ");
    for (const Elt_arete_bis* e = first; e; e = e->suiv) {
        const Arete_bis* a = e->art_bis;
        // The heading counts all candidates, the lines only available ones. The test also keeps
        // unknown ends, which may be null, from being dereferenced below, since their ok is 0.
        if (a->ok != 1) continue;
        std::fprintf(f, "\narete : %d - %d       %" PRId64 "  /  %" PRId64 "  /  %" PRId64,
                     a->pt1->som->id, a->pt2->som->id, a->nb_somm_secu, a->nb_somm_sup_secu,
                     a->som_tail_secu);
    }
}

Choix_candidat::Choix_candidat(const List_aretes_bis& liste, Graphe* graph) : graph_(graph) {
    for (const Elt_arete_bis* e = liste.first; e; e = e->suiv) {
        Arete_bis* a = e->art_bis;
        // extremites_connues is tested first because the ends are null when the graph has no
        // points.
        if (!a->extremites_connues || a->pt1 == a->pt2 || graph->voisins(a->pt1, a->pt2)) continue;
        candidats_.push_back({a->pt1->rang, a->pt2->rang, a->poids, a});
    }
}

Arete_bis* Choix_candidat::meilleur(const int* list_param_bouclage) {
    const bool par_points = list_param_bouclage[NETSTAGE2_SCORE_POINTS] == 1;
    const bool par_poids = list_param_bouclage[NETSTAGE2_PER_WEIGHT] != 0;
    // The engine holds the state of the graph's last operation; before any, every point is
    // unattached and nothing is available.
    const Moteur& moteur = graph_->moteur();
    if (!moteur.etat_complet()) return nullptr;
    const Candidat* meilleur = nullptr;
    double truc_meilleur = 0.0;
    for (const Candidat& c : candidats_) {
        const Secu& s1 = moteur.secu(c.r1);
        const Secu& s2 = moteur.secu(c.r2);
        // Same rule as meme_rattachement, read from the engine: two ends on one branch, or both on
        // the main loop, gain nothing from a link.
        if (s1.atteint == s2.atteint && s1.rattach == s2.rattach) continue;
        const double gain = static_cast<double>(par_points ? s1.nb + s2.nb : s1.tailles + s2.tailles);
        const double truc = par_poids ? gain / c.poids : gain;
        // A tie replaces the current best, so with scores 2, 5, 5 the third candidate wins, as it
        // would when walking back from the end of the sorted list.
        if (!meilleur || !rang_inferieur(truc, truc_meilleur)) {
            meilleur = &c;
            truc_meilleur = truc;
        }
    }
    return meilleur ? meilleur->ar : nullptr;
}

void Choix_candidat::lien_ajoute(const Arete_bis* ar) {
    const int a = ar->pt1->rang, b = ar->pt2->rang;
    // Parallel candidates between the same two points leave together, whichever way round their
    // ends were given. The survivors keep their order, on which ties in meilleur depend.
    std::erase_if(candidats_, [a, b](const Candidat& c) {
        return (c.r1 == a && c.r2 == b) || (c.r1 == b && c.r2 == a);
    });
}

}  // namespace netstage2
