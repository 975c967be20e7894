// graphe.cpp -- building the point graph, looking points up, connectivity labels, the dumps, and
// the transfer of state between the points and the engine.
#include <algorithm>
#include <cinttypes>
#include <new>
#include <utility>

#include "graphe.h"
#include "chainage.h"

namespace netstage2 {

// Builds the graph from the links whose two ends carry one label: each link finds or creates its
// two points, then goes into their neighbour lists and into the engine's cells. A point's rang
// indexes both points_ and the engine, so a point or link must be added to both sides together.
// Lookups go through index_, while connectivity walks the engine's cells and writes labels into
// the vertices. lit_points loads the points' state into the engine and publie brings it back, with
// points_en_retard_ telling when the engine is ahead.
Point_graphe::Point_graphe(Sommet* som_, int param1)
    : som(som_),
      list_voisins(new List_sommets()),
      id_boucle(som_->sup > 0 && param1 == 1 ? 1 : 0),
      pt_prec_explo(this) {}

Point_graphe::~Point_graphe() { delete list_voisins; }

void Point_graphe::affiche(FILE* f) const {
    std::fprintf(f, "\n\nsommet % d\n", som->id);
    // The literals are split after \xe9 because a hex escape takes in every hex digit that
    // follows, and the next letter can be one, as c and d are here. pt_prec_explo needs no null
    // test: the constructor sets it to the point itself.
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
    // These cells do not own their points, which sit inside blocks. The points are therefore
    // destroyed by explicit destructor calls, and only then is the raw memory of the blocks
    // released.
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
    // Nulling the pointers lets publie and the destructor call this repeatedly, and shows that no
    // per-loop arrays exist.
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
        // Blocks hold 16, 32, 64 and so on up to 4096 points. A full block is never enlarged, so
        // Point_graphe pointers stay valid as the graph grows.
        taille_bloc_ = blocs_.empty() ? 16 : std::min<std::size_t>(4096, 2 * taille_bloc_);
        blocs_.push_back(static_cast<Point_graphe*>(::operator new(sizeof(Point_graphe) * taille_bloc_)));
        place_bloc_ = taille_bloc_;
    }
    // The free slot is the block size less the free count: with 15 of 16 places free, the point
    // goes into slot 1.
    Point_graphe* pt = new (blocs_.back() + (taille_bloc_ - place_bloc_)) Point_graphe(som, param1);
    --place_bloc_;
    Elt_pt_graphe* e = new Elt_pt_graphe(pt);
    // Same condition as the one that gives the point id_boucle 1 in its constructor, so the
    // counter and the points agree that loop number 1 is in use.
    if (som->sup > 0 && param1 == 1) increm_boucle = 1;
    chaine_en_queue(first, last, e);
    pt->rang = moteur_.ajoute_point(som->id, som->sup, som->taille);
    ++nb_pt_graphe;
    points_.push_back(pt);
    // The index stays at most half full; when it would not, it is rebuilt in point order, which
    // keeps the first point of every identifier.
    if (index_.size() + 1 > place_index_) {
        // Capacity goes 16, 32, 64: the 17th distinct identifier triggers the first rebuild.
        // points_ already contains the new point, so the loop indexes it as well.
        place_index_ = std::max<std::size_t>(16, 2 * place_index_);
        index_.reset(place_index_);
        for (const Point_graphe* p : points_) index_.insert_first(p->som->id, p->rang);
    } else {
        index_.insert_first(som->id, pt->rang);
    }
    // The index answers an earlier point for a repeated identifier.
    if (index_.find(som->id) != pt->rang) moteur_.ids_repetes();
    return pt;
}

Point_graphe* Graphe::cherche_pt_graphe(int id_c) const {
    // A non-null answer does not prove a match, because the last point stands in for an absent
    // identifier; callers must compare som->id themselves.
    const int r = index_.find(id_c);
    if (r >= 0) return points_[r];
    return last ? last->pt_graphe : nullptr;
}

void Graphe::ajout_arete(Arete* ar, int param1) {
    // Both a null answer and a point with another identifier mean that this end has no point yet.
    Point_graphe* pt1 = cherche_pt_graphe(ar->som1->id);
    if (!pt1 || pt1->som->id != ar->som1->id) pt1 = ajout_pt_graphe(ar->som1, param1);
    pt1->list_voisins->ajout_sommet(ar->som2);
    Point_graphe* pt2 = cherche_pt_graphe(ar->som2->id);
    // No null test here: pt1 exists by now, so the lookup has at least one point to answer with.
    // For a link from a vertex to itself, pt2 is pt1 and the point gets two cells.
    if (pt2->som->id != ar->som2->id) pt2 = ajout_pt_graphe(ar->som2, param1);
    pt2->list_voisins->ajout_sommet(ar->som1);
    // The cell just added to pt1's list names som2, whose point is pt2 (one point per identifier).
    moteur_.ajoute_cellule(pt1->rang, pt2->rang);
    // Cells enter the engine in the same order as in list_voisins, so walks there meet the
    // neighbours in link order.
    moteur_.ajoute_cellule(pt2->rang, pt1->rang);
}

int Graphe::verif_connexite() {
    int k = 1;
    for (Elt_pt_graphe* e = first; e; e = e->suiv) {
        // Label 0 means not yet numbered, so labels must be reset to 0 before the call; a vertex
        // with another label is skipped. With pieces {1, 2} and {3}, the labels are 1, 1, 2 and
        // the result is 2.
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
    struct Cadre {
        Rang r;
        std::size_t pos;
    };
    // An explicit stack replaces recursion, so a long chain of points cannot exhaust the call
    // stack.
    std::vector<Cadre> pile;
    pt->som->id_sous_reseau = i;
    pile.push_back({pt->rang, 0});
    while (!pile.empty()) {
        Cadre& c = pile.back();
        const std::span<const Rang> v = moteur_.voisins(c.r);
        if (c.pos == v.size()) {
            pile.pop_back();
            continue;
        }
        // The position advances before any push, because push_back may move the stack's storage
        // and leave c dangling.
        const Rang q = v[c.pos++];
        Sommet* s = points_[q]->som;
        if (s->id_sous_reseau == 0) {
            // Labelling before the push keeps a point reachable by several links from being
            // stacked twice.
            s->id_sous_reseau = i;
            pile.push_back({q, 0});
        }
    }
}

bool Graphe::voisins(Point_graphe* pt1, Point_graphe* pt2) {
    if (!pt1 || !pt2 || pt1->list_voisins->nb_sommets == 0) return false;
    const int id = pt2->som->id;
    const bool de_ce_graphe = pt1->rang >= 0 && pt1->rang < moteur_.nb_points() && points_[pt1->rang] == pt1;
    // A point that is not in this graph has a rank meaning nothing to this engine, so its own
    // neighbour list is walked instead.
    if (!de_ce_graphe) {
        for (const Elt_sommet* e = pt1->list_voisins->first; e; e = e->suiv)
            if (e->som->id == id) return true;
        return false;
    }
    // A cell names identifier id exactly when it stands for the first point of id: every neighbour
    // has a point, so an identifier without one is named by no cell.
    const int r = index_.find(id);
    return r >= 0 && moteur_.voisins_de(pt1->rang, r);
}

void Graphe::affiche(FILE* f) const {
    std::fprintf(f, "on a % d points dans le graphe\n", nb_pt_graphe);
    for (const Elt_pt_graphe* e = first; e; e = e->suiv) e->pt_graphe->affiche(f);
}

void Graphe::lit_points() {
    // If the engine is ahead, its state goes into the points first; otherwise the loop below would
    // overwrite it with old fields.
    if (points_en_retard_) publie(true);
    moteur_.dimensionne();
    const Rang n = moteur_.nb_points();
    for (Rang r = 0; r < n; ++r) {
        const Point_graphe* p = points_[r];
        const Point_graphe* q = p->pt_prec_explo;
        // A predecessor that is not one of this graph's points has no usable rank here, so the
        // point is loaded as its own predecessor, as at construction.
        const bool q_ici = q && q->rang >= 0 && q->rang < n && points_[q->rang] == q;
        moteur_.pose_point(r, p->fait, q_ici ? q->rang : r, p->id_boucle,
                           Secu{p->nb_somm_secu, p->nb_somm_sup_secu, p->som_tail_secu,
                                p->id_ar_rattach, p->rattache ? 1 : 0});
    }
    moteur_.increm_boucle = increm_boucle;
    moteur_.nb_boucles = nb_boucles;
    moteur_.num_boucle_principale = num_boucle_principale;
}

void Graphe::publie(bool les_points) {
    increm_boucle = moteur_.increm_boucle;
    nb_boucles = moteur_.nb_boucles;
    num_boucle_principale = moteur_.num_boucle_principale;
    // The old arrays are freed even when the engine has no loops, which leaves the pointers null
    // rather than showing a previous result.
    libere_tableaux();
    if (moteur_.a_des_boucles()) {
        const std::size_t k = moteur_.boucl_nb.size();
        lis_boucl_nb_points = new int[k];
        lis_boucl_id = new int[k];
        lis_boucl_nb_points_sup = new std::int64_t[k];
        lis_boucl_somme_tailles = new std::int64_t[k];
        std::copy(moteur_.boucl_nb.begin(), moteur_.boucl_nb.end(), lis_boucl_nb_points);
        std::copy(moteur_.boucl_id.begin(), moteur_.boucl_id.end(), lis_boucl_id);
        std::copy(moteur_.boucl_sup.begin(), moteur_.boucl_sup.end(), lis_boucl_nb_points_sup);
        std::copy(moteur_.boucl_tailles.begin(), moteur_.boucl_tailles.end(), lis_boucl_somme_tailles);
    }
    // Stopping here leaves points_en_retard_ as it was, since the points' fields have not been
    // brought up to date.
    if (!les_points) return;
    for (Rang r = 0; r < moteur_.nb_points(); ++r) {
        Point_graphe* p = points_[r];
        const Secu& s = moteur_.secu(r);
        p->fait = moteur_.fait(r);
        // The engine stores the predecessor as a rank, turned back into a pointer through points_.
        p->pt_prec_explo = points_[moteur_.prec(r)];
        p->id_boucle = moteur_.boucle(r);
        p->id_ar_rattach = s.rattach;
        p->rattache = s.atteint != 0;
        p->nb_somm_secu = s.nb;
        p->nb_somm_sup_secu = s.sup;
        p->som_tail_secu = s.tailles;
    }
    points_en_retard_ = false;
}

void Graphe::ecrit_points() {
    // Does nothing when the fields are already current, so repeated calls cost little.
    if (points_en_retard_) publie(true);
}

}  // namespace netstage2
