// graphe.cpp -- building the point graph, looking points up, connectivity labels and the dumps.
#include <algorithm>
#include <cinttypes>
#include <new>
#include <utility>

#include "graphe.h"
#include "chainage.h"

namespace netstage2 {

Point_graphe::Point_graphe(Sommet* som_, int param1)
    : som(som_),
      list_voisins(new List_sommets()),
      id_boucle(som_->sup > 0 && param1 == 1 ? 1 : 0),
      pt_prec_explo(this) {
    voisins_rang.reserve(4);  // most points have few neighbours: one allocation for them
}

Point_graphe::~Point_graphe() { delete list_voisins; }

void Point_graphe::affiche(FILE* f) const {
    std::fprintf(f, "\n\nsommet % d\n", som->id);
    std::fprintf(f, "pr\xe9" "c\xe9" "dent : %d\n", pt_prec_explo->som->id);
    std::fprintf(f, "boucle : %d\n", id_boucle);
    std::fprintf(f, "fait : %d\n", fait);
    std::fprintf(f, "arete de rattachement : %d\n", id_ar_rattach);
    std::fprintf(f, "nb sommets s\xe9" "curis\xe9" "s : %" PRId64 "\n", nb_somm_secu);
    std::fprintf(f, "nb sommets sup s\xe9" "curis\xe9" "s : %" PRId64 "\n", nb_somm_sup_secu);
    std::fprintf(f, "somme taille s\xe9" "curis\xe9" "s : %" PRId64 "\n", som_tail_secu);
    std::fprintf(f, "voisins : \n");
    for (const Elt_sommet* e = list_voisins->first; e; e = e->suiv)
        std::fprintf(f, "->  % d\n", e->som->id);
}

Graphe::Graphe(List_aretes* list_ar, int param1, int id_sr) {
    if (!list_ar) return;
    for (Elt_arete* e = list_ar->first; e; e = e->suiv)
        if (selectionne(e->art, id_sr)) ajout_arete(e->art, param1);
}

Graphe::Graphe(const std::vector<Arete*>& aretes, int param1, int id_sr) {
    for (Arete* ar : aretes)
        if (selectionne(ar, id_sr)) ajout_arete(ar, param1);
}

Graphe::~Graphe() {
    detruit_cellules(first);
    for (Point_graphe* p : points_) p->~Point_graphe();
    for (Point_graphe* b : blocs_) ::operator delete(static_cast<void*>(b));
    libere_tableaux();
}

void Graphe::libere_tableaux() {
    delete[] lis_boucl_nb_points;
    delete[] lis_boucl_id;
    delete[] lis_boucl_nb_points_sup;
    delete[] lis_boucl_somme_tailles;
    lis_boucl_nb_points = nullptr;
    lis_boucl_id = nullptr;
    lis_boucl_nb_points_sup = nullptr;
    lis_boucl_somme_tailles = nullptr;
}

bool Graphe::selectionne(const Arete* ar, int id_sr) const {
    return ar && ar->som1 && ar->som2 && ar->som1->id_sous_reseau == id_sr &&
           ar->som2->id_sous_reseau == id_sr;
}

Point_graphe* Graphe::ajout_pt_graphe(Sommet* som, int param1) {
    // Points live in blocks of growing size, so that walks over them in list order read memory in
    // order.
    if (place_bloc_ == 0) {
        taille_bloc_ = blocs_.empty() ? 16 : std::min<std::size_t>(4096, 2 * taille_bloc_);
        blocs_.push_back(static_cast<Point_graphe*>(::operator new(sizeof(Point_graphe) * taille_bloc_)));
        place_bloc_ = taille_bloc_;
    }
    Point_graphe* pt = new (blocs_.back() + (taille_bloc_ - place_bloc_)) Point_graphe(som, param1);
    --place_bloc_;
    Elt_pt_graphe* e = new Elt_pt_graphe(pt);
    if (som->sup > 0 && param1 == 1) increm_boucle = 1;
    chaine_en_queue(first, last, e);
    pt->rang = nb_pt_graphe++;
    points_.push_back(pt);
    id_.push_back(som->id);
    sup_.push_back(som->sup);
    taille_.push_back(som->taille);
    adj_valide_ = false;
    // The index stays at most half full; when it would not, it is rebuilt in point order, which
    // keeps the first point of every identifier.
    if (index_.size() + 1 > place_index_) {
        place_index_ = std::max<std::size_t>(16, 2 * place_index_);
        index_.reset(place_index_);
        for (const Point_graphe* p : points_) index_.insert_first(p->som->id, p->rang);
    } else {
        index_.insert_first(som->id, pt->rang);
    }
    // The index answers an earlier point for a repeated identifier.
    if (index_.find(som->id) != pt->rang) ids_uniques_ = false;
    return pt;
}

Point_graphe* Graphe::cherche_pt_graphe(int id_c) const {
    const int r = index_.find(id_c);
    if (r >= 0) return points_[static_cast<std::size_t>(r)];
    return last ? last->pt_graphe : nullptr;
}

void Graphe::ajout_arete(Arete* ar, int param1) {
    Point_graphe* pt1 = cherche_pt_graphe(ar->som1->id);
    if (!pt1 || pt1->som->id != ar->som1->id) pt1 = ajout_pt_graphe(ar->som1, param1);
    pt1->list_voisins->ajout_sommet(ar->som2);
    Point_graphe* pt2 = cherche_pt_graphe(ar->som2->id);
    if (pt2->som->id != ar->som2->id) pt2 = ajout_pt_graphe(ar->som2, param1);
    pt2->list_voisins->ajout_sommet(ar->som1);
    // The cell just added to pt1's list names som2, whose point is pt2 (one point per identifier).
    pt1->voisins_rang.push_back(pt2->rang);
    pt2->voisins_rang.push_back(pt1->rang);
    if (adj_valide_) {
        for (const auto& [de, vers] : {std::pair{pt1->rang, pt2->rang}, std::pair{pt2->rang, pt1->rang}}) {
            const std::size_t fin = static_cast<std::size_t>(debut_[static_cast<std::size_t>(de) + 1]);
            adj_.insert(adj_.begin() + static_cast<std::ptrdiff_t>(fin), vers);
            for (std::size_t r = static_cast<std::size_t>(de) + 1; r < debut_.size(); ++r) ++debut_[r];
        }
    }
    if (paires_construites_) {
        paires_voisins_.insert(static_cast<std::uint64_t>(pt1->rang) << 32 |
                               static_cast<std::uint32_t>(pt2->rang));
        paires_voisins_.insert(static_cast<std::uint64_t>(pt2->rang) << 32 |
                               static_cast<std::uint32_t>(pt1->rang));
    }
}

void Graphe::prepare_adjacence() {
    if (adj_valide_) return;
    debut_.assign(points_.size() + 1, 0);
    adj_.clear();
    for (std::size_t r = 0; r < points_.size(); ++r) {
        adj_.insert(adj_.end(), points_[r]->voisins_rang.begin(), points_[r]->voisins_rang.end());
        debut_[r + 1] = static_cast<int>(adj_.size());
    }
    adj_valide_ = true;
}

void Graphe::charge_etat() {
    if (points_en_retard_) range_etat();
    const std::size_t n = points_.size();
    pt_.resize(n);
    secu_.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        const Point_graphe* p = points_[r];
        const Point_graphe* q = p->pt_prec_explo;
        const bool q_ici = q && q->rang >= 0 && static_cast<std::size_t>(q->rang) < n &&
                           points_[static_cast<std::size_t>(q->rang)] == q;
        pt_[r].fait = p->fait;
        pt_[r].prec = q_ici ? q->rang : static_cast<int>(r);
        pt_[r].boucle = p->id_boucle;
        secu_[r] = {p->nb_somm_secu, p->nb_somm_sup_secu, p->som_tail_secu, p->id_ar_rattach,
                    p->rattache ? 1 : 0};
    }
}

void Graphe::range_etat() {
    for (std::size_t r = 0; r < points_.size(); ++r) {
        Point_graphe* p = points_[r];
        p->fait = pt_[r].fait;
        p->pt_prec_explo = points_[static_cast<std::size_t>(pt_[r].prec)];
        p->id_boucle = pt_[r].boucle;
        p->id_ar_rattach = secu_[r].rattach;
        p->rattache = secu_[r].atteint != 0;
        p->nb_somm_secu = secu_[r].nb;
        p->nb_somm_sup_secu = secu_[r].sup;
        p->som_tail_secu = secu_[r].tailles;
    }
    points_en_retard_ = false;
}

void Graphe::ecrit_points() {
    if (points_en_retard_) range_etat();
}

void Graphe::etat_initial(int param1, bool avec_totaux) {
    const std::size_t n = points_.size();
    increm_boucle = 0;
    pt_.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        pt_[r].fait = 0;
        pt_[r].prec = static_cast<int>(r);
        pt_[r].boucle = sup_[r] > 0 && param1 == 1 ? 1 : 0;
        if (pt_[r].boucle) increm_boucle = 1;
    }
    if (avec_totaux)
        secu_.assign(n, EtatSecu{0, 0, 0, 0, 0});
    else
        secu_.resize(n);
    nb_boucles = 0;
    num_boucle_principale = 0;
    libere_tableaux();
}

void Graphe::reinitialise(int param1) {
    etat_initial(param1);
    range_etat();
}

void Graphe::reprend_analyse(int param1) {
    reprend_analyse_en_place(param1);
    range_etat();
}

void Graphe::reprend_analyse_en_place(int param1) {
    // After etat_initial every point holds 0, or 1 with increm_boucle 1. The securing totals are
    // set to 0 by securise, which writes every record.
    etat_initial(param1, false);
    prepare_adjacence();
    if (!points_.empty()) explore(0, increm_boucle);
    somme_boucles(true);
    choisit_principale();
    securise(true);
    points_en_retard_ = true;
}

int Graphe::verif_connexite() {
    int k = 1;
    for (Elt_pt_graphe* e = first; e; e = e->suiv) {
        if (e->pt_graphe->som->id_sous_reseau == 0) {
            connexite(e->pt_graphe, k);
            ++k;
        }
    }
    return k - 1;
}

void Graphe::connexite(Point_graphe* pt, int i) {
    // Depth-first, a neighbour being labelled when its cell is reached: the frame of a point keeps
    // the position of its next cell.
    prepare_adjacence();
    std::vector<Cadre>& pile = pile_;
    pile.clear();
    pt->som->id_sous_reseau = i;
    pile.push_back({pt->rang, debut_[static_cast<std::size_t>(pt->rang)], debut_[static_cast<std::size_t>(pt->rang) + 1]});
    while (!pile.empty()) {
        Cadre& c = pile.back();
        if (c.pos == c.fin) {
            pile.pop_back();
            continue;
        }
        const int v = adj_[static_cast<std::size_t>(c.pos++)];
        Sommet* q = points_[static_cast<std::size_t>(v)]->som;
        if (q->id_sous_reseau == 0) {
            q->id_sous_reseau = i;
            pile.push_back({v, debut_[static_cast<std::size_t>(v)], debut_[static_cast<std::size_t>(v) + 1]});
        }
    }
}

bool Graphe::voisins(Point_graphe* pt1, Point_graphe* pt2) {
    if (!pt1 || !pt2 || pt1->list_voisins->nb_sommets == 0) return false;
    const int id = pt2->som->id;
    const bool de_ce_graphe = pt1->rang >= 0 && static_cast<std::size_t>(pt1->rang) < points_.size() &&
                              points_[static_cast<std::size_t>(pt1->rang)] == pt1;
    if (!de_ce_graphe) {
        for (const Elt_sommet* e = pt1->list_voisins->first; e; e = e->suiv)
            if (e->som->id == id) return true;
        return false;
    }
    // A cell names identifier id exactly when it stands for the first point of id: every neighbour
    // has a point, so an identifier without one is named by no cell.
    const int r = index_.find(id);
    if (r < 0) return false;
    if (pt1->voisins_rang.size() <= 32) {
        for (int v : pt1->voisins_rang)
            if (v == r) return true;
        return false;
    }
    if (!paires_construites_) {
        for (const Point_graphe* p : points_)
            for (int v : p->voisins_rang)
                paires_voisins_.insert(static_cast<std::uint64_t>(p->rang) << 32 |
                                       static_cast<std::uint32_t>(v));
        paires_construites_ = true;
    }
    return paires_voisins_.count(static_cast<std::uint64_t>(pt1->rang) << 32 |
                                 static_cast<std::uint32_t>(r)) > 0;
}

void Graphe::affiche(FILE* f) const {
    std::fprintf(f, "on a % d points dans le graphe\n", nb_pt_graphe);
    for (const Elt_pt_graphe* e = first; e; e = e->suiv) e->pt_graphe->affiche(f);
}

}  // namespace netstage2
