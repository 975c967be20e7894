// analyse.cpp -- the full analysis of a sub-network, and its update after an added link.
#include "analyse.h"

#include "disposition.h"

#include <netstage/netstage2.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace netstage2 {

Analyse::Analyse(const std::vector<Lien_positions>& cours, const Sommets_hote& sommets,
                 const Liens_disponibles& disp, const std::vector<int>& candidats,
                 const int* param_bouclage, std::vector<Rang>& rang_de_position)
    : param_(param_bouclage), param1_(param_bouclage[NETSTAGE2_SUP_ON_ONE_LOOP]), sommets_(&sommets),
      rang_de_position_(&rang_de_position) {
    // The points in rank order, the host's order beside them, and the current links by rank.
    Disposition d = dispose(cours, sommets, rang_de_position, moteur_);
    hote_ = std::move(d.hote);
    liens_ = std::move(d.liens);
    // Room for one added link at each point before its cells move.
    moteur_.pose_cellules(liens_, 1);
    moteur_.pose_ordre(std::move(d.place));
    const Rang n = moteur_.nb_points();
    // A candidate end is the point of its identifier; one without a point is never available.
    // They are laid out by the rank of their first end (those with an end without a point last),
    // near the points whose updates score them; the key of each is its place in index order.
    const int nb = static_cast<int>(candidats.size());
    std::vector<Candidat> lus;
    lus.reserve(candidats.size());
    const auto rang_en = [&](int p) { return p < 0 ? -1 : rang_de_position[p]; };
    for (int i : candidats) lus.push_back({rang_en(disp.p1[i]), rang_en(disp.p2[i]), disp.poids[i], i, 0});
    const auto ancre = [n](const Candidat& c) { return c.r1 < 0 || c.r2 < 0 ? n : std::min(c.r1, c.r2); };
    std::vector<int> debut_c(n + 2, 0);
    for (const Candidat& c : lus) ++debut_c[ancre(c) + 1];
    for (Rang r = 0; r <= n; ++r) debut_c[r + 1] += debut_c[r];
    cles_.resize(nb);
    position_.resize(nb);
    candidats_.resize(nb);
    for (int k = 0; k < nb; ++k) {
        const int j = debut_c[ancre(lus[k])]++;
        candidats_[j] = lus[k];
        cles_[j] = k;
        position_[k] = j;
    }
    prepare();
}

Analyse::Analyse(const Analyse& modele)
    : param_(modele.param_), param1_(modele.param1_), hote_(modele.hote_), sommets_(modele.sommets_),
      rang_de_position_(modele.rang_de_position_),
      liens_(modele.liens_), candidats_(modele.candidats_), cles_(modele.cles_),
      position_(modele.position_) {
    moteur_.pose_ordre(modele.moteur_.ordre());
    moteur_.reserve(modele.moteur_.nb_points());
    for (Rang r = 0; r < modele.moteur_.nb_points(); ++r)
        moteur_.ajoute_point(modele.moteur_.id(r), modele.moteur_.sup(r), modele.moteur_.taille(r));
    moteur_.pose_cellules(liens_, 1);
    prepare();
}

void Analyse::prepare() {
    const Rang n = moteur_.nb_points();
    for (Candidat& c : candidats_) c.mort = 0;
    const int grand = param_[NETSTAGE2_LARGE_SIZE];
    for (Rang r = 0; r < n; ++r) {
        totaux_.compte(moteur_.sup(r), moteur_.taille(r), grand);
        if (moteur_.sup(r) < 0 || moteur_.taille(r) < 0) valeurs_positives_ = false;
    }
    const int nb = static_cast<int>(candidats_.size());
    inc_debut_.assign(n + 1, 0);
    for (int k = 0; k < nb; ++k) {
        const Candidat& c = candidats_[k];
        if (c.r1 < 0 || c.r2 < 0 || c.r1 == c.r2 || moteur_.voisins_de(c.r1, c.r2)) {
            candidats_[k].mort = 1;
            continue;
        }
        ++inc_debut_[c.r1 + 1];
        ++inc_debut_[c.r2 + 1];
    }
    for (Rang r = 0; r < n; ++r) inc_debut_[r + 1] += inc_debut_[r];
    inc_.resize(inc_debut_[n]);
    std::vector<int> pos(inc_debut_.begin(), inc_debut_.end() - 1);
    for (int k = 0; k < nb; ++k) {
        if (candidats_[k].mort) continue;
        inc_[pos[candidats_[k].r1]++] = k;
        inc_[pos[candidats_[k].r2]++] = k;
    }
    tournoi_.reinitialise(cles_);
    vu_.assign(n, 0);
    br_vu_.assign(n, 0);
    compte_piece_.assign(n, 0);
}

void Analyse::analyse_complete() {
    const Rang n = moteur_.nb_points();
    moteur_.etat_initial(param1_, false);
    if (n == 0) return;
    moteur_.explore(moteur_.dans_ordre(0), moteur_.increm_boucle);
    bool tous_explores = true;
    for (Rang r = 0; r < n; ++r) tous_explores = tous_explores && moteur_.fait(r) != 0;
    moteur_.somme_boucles(true);
    moteur_.choisit_principale();
    moteur_.securise(true);

    // A point is secured when it lies on a loop.
    const int grand = param_[NETSTAGE2_LARGE_SIZE];
    totaux_.nb_pt_secu = totaux_.somm_taill_secu = totaux_.nb_pt_secu_sup = totaux_.nb_pt_secu_taill = 0;
    sur_boucle_.assign(n, 0);
    for (Rang r = 0; r < n; ++r) {
        if (moteur_.boucle(r) == 0) continue;
        sur_boucle_[r] = 1;
        totaux_.compte_secu(moteur_.sup(r), moteur_.taille(r), grand);
    }
    en_place_ = valeurs_positives_ && tous_explores && moteur_.num_boucle_principale > 0;
    if (en_place_) prepare_en_place();
    // Every candidate scored, then the tournament replayed once.
    for (int k = 0; k < static_cast<int>(candidats_.size()); ++k) {
        if (candidats_[k].mort) {
            tournoi_.pose_feuille(k, false, 0.0);
            continue;
        }
        bool disponible;
        double score;
        note(k, disponible, score);
        tournoi_.pose_feuille(k, disponible, score);
    }
    tournoi_.rejoue();
}

void Analyse::prepare_en_place() {
    const Rang n = moteur_.nb_points();
    // The pieces over the exploration's tree of first entries: every link that is not a tree link
    // (a link to the point entered from, given again, is none) contracts its tree path.
    std::vector<Rang> parent(n);
    std::vector<int> profondeur(n);
    for (Rang r = 0; r < n; ++r) {
        parent[r] = moteur_.prec(r);
        profondeur[r] = moteur_.profondeur(r);
    }
    pieces_.reinitialise(moteur_, parent, profondeur);
    for (Rang r = 0; r < n; ++r)
        for (Rang v : moteur_.voisins(r))
            if (v != r && v != parent[r] && r != parent[v]) pieces_.contracte(r, v, nouveaux_);
    nouveaux_.clear();
    const int id_principale = moteur_.boucl_id[moteur_.num_boucle_principale];
    for (Rang r = 0; r < n; ++r)
        if (moteur_.boucle(r) == id_principale) pieces_.marque_principale(pieces_.piece(r));
    // The branches, by their first point.
    branche_.assign(n, -1);
    br_tete_.assign(n, -1);
    br_suivant_.assign(n, -1);
    for (Rang r = 0; r < n; ++r) {
        const Secu& s = moteur_.secu(r);
        if (!s.atteint) continue;
        const Rang f = rang_de(s.rattach);
        branche_[r] = f;
        br_suivant_[r] = br_tete_[f];
        br_tete_[f] = r;
    }
}

bool Analyse::principal(Rang r) {
    if (en_place_) return pieces_.principale(pieces_.piece(r));
    return moteur_.num_boucle_principale > 0 &&
           moteur_.boucle(r) == moteur_.boucl_id[moteur_.num_boucle_principale];
}

void Analyse::note(int k, bool& disponible, double& score) const {
    const Candidat& c = candidats_[k];
    const Secu& s1 = moteur_.secu(c.r1);
    const Secu& s2 = moteur_.secu(c.r2);
    // Available when the ends' attachments (reached by the walk, branch) differ.
    disponible = !(s1.atteint == s2.atteint && s1.rattach == s2.rattach);
    score = 0.0;
    if (!disponible) return;
    const bool par_points = param_[NETSTAGE2_SCORE_POINTS] == 1;
    const double gain = static_cast<double>(par_points ? s1.nb + s2.nb : s1.tailles + s2.tailles);
    score = param_[NETSTAGE2_PER_WEIGHT] != 0 ? gain / c.poids : gain;
}

void Analyse::evalue(int k) {
    bool disponible;
    double score;
    note(k, disponible, score);
    tournoi_.pose(k, disponible, score);
}

bool Analyse::continue_bouclage() const {
    return !un_scenario_actif(param_) || continue_selon(totaux_, param_);
}

void Analyse::ajoute(int k, bool en_entier) {
    const Rang a = candidats_[k].r1, b = candidats_[k].r2;
    liens_.push_back({a, b});
    moteur_.ajoute_cellule(a, b);
    moteur_.ajoute_cellule(b, a);
    // The candidates between the same two points are dead: their ends are neighbours now.
    for (int i = inc_debut_[a]; i < inc_debut_[a + 1]; ++i) {
        Candidat& c = candidats_[inc_[i]];
        if (!c.mort && ((c.r1 == a && c.r2 == b) || (c.r1 == b && c.r2 == a))) {
            c.mort = 1;
            tournoi_.pose(inc_[i], false, 0.0);
        }
    }
    if (en_entier || !en_place_) {
        ++recalculs;
        analyse_complete();
        return;
    }
    // N: the points the link brings onto the main loop, the pieces on the tree path between its
    // ends. The merged piece holds the main loop's piece whenever the ends' attachments differ.
    nouveaux_.clear();
    if (!pieces_.contracte(a, b, nouveaux_)) {
        ++recalculs;
        analyse_complete();
        return;
    }
    ++tour_;
    for (Rang r : nouveaux_) {
        if (branche_[r] < 0) {  // a point of N that hung on no branch: not the case of the update
            ++recalculs;
            analyse_complete();
            return;
        }
        vu_[r] = tour_;
    }
    // D: the other points of the branches the points of N hung on.
    refaits_.clear();
    const int grand = param_[NETSTAGE2_LARGE_SIZE];
    for (Rang r : nouveaux_) {
        const Rang f = branche_[r];
        if (!sur_boucle_[r]) {
            sur_boucle_[r] = 1;
            totaux_.compte_secu(moteur_.sup(r), moteur_.taille(r), grand);
        }
        if (br_vu_[f] == tour_) continue;
        br_vu_[f] = tour_;
        for (Rang m = br_tete_[f]; m >= 0; m = br_suivant_[m]) {
            if (vu_[m] == tour_) continue;
            vu_[m] = tour_;
            refaits_.push_back(m);
        }
        br_tete_[f] = -1;
    }
    touches += static_cast<long>(nouveaux_.size() + refaits_.size());
    // N takes the main loop's record; D starts afresh, not reached.
    for (Rang r : nouveaux_) {
        moteur_.pose_fait(r, 1);
        moteur_.pose_secu(r, Secu{});
        branche_[r] = -1;
    }
    for (Rang r : refaits_) {
        moteur_.pose_fait(r, 0);
        moteur_.pose_secu(r, Secu{});
        branche_[r] = -1;
    }
    // The walks that reach D start, as in the full walk, from the points of the main loop in the
    // host's order, each with a fresh table of counted loops, at each neighbour not yet reached; the
    // other branches are reached already and keep their records.
    departs_.clear();
    for (Rang d : refaits_)
        for (Rang v : moteur_.voisins(d))
            if (principal(v)) departs_.push_back(v);
    std::sort(departs_.begin(), departs_.end(), [this](Rang x, Rang y) { return hote_[x] < hote_[y]; });
    departs_.erase(std::unique(departs_.begin(), departs_.end()), departs_.end());
    for (Rang s : departs_) {
        ++marche_num_;
        for (Rang v : moteur_.voisins(s))
            if (moteur_.fait(v) == 0) marche(v);
    }
    // The candidates with an end in N or D, their records and their ends' records loaded a few
    // candidates ahead.
    a_noter_.clear();
    for (const std::vector<Rang>* l : {&nouveaux_, &refaits_})
        for (Rang r : *l) a_noter_.insert(a_noter_.end(), inc_.begin() + inc_debut_[r], inc_.begin() + inc_debut_[r + 1]);
    const int m = static_cast<int>(a_noter_.size());
    constexpr int avance = 8;
    for (int j = 0; j < std::min(2 * avance, m); ++j) __builtin_prefetch(&candidats_[a_noter_[j]]);
    for (int j = 0; j < m; ++j) {
        if (j + 2 * avance < m) __builtin_prefetch(&candidats_[a_noter_[j + 2 * avance]]);
        if (j + avance < m) {
            const Candidat& c = candidats_[a_noter_[j + avance]];
            __builtin_prefetch(&moteur_.secu(c.r1));
            __builtin_prefetch(&moteur_.secu(c.r2));
            tournoi_.prefetch(a_noter_[j + avance]);
        }
        const int k = a_noter_[j];
        if (!candidats_[k].mort) evalue(k);
    }
}

void Analyse::marche(Rang depart) {
    // The written walk step, on an explicit stack: a point receives the totals of the point it was
    // reached from and adds its share, the whole piece the first time the walks from the current
    // main-loop point meet it (a piece of one point is that point alone, loop or not).
    const int id_depart = moteur_.id(depart);
    br_tete_[depart] = -1;
    const auto entre = [&](Rang q, Secu s) {
        const Rang p = pieces_.piece(q);
        if (pieces_.nb(p) == 1) {
            s.nb += 1;
            s.sup += moteur_.sup(q);
            s.tailles += moteur_.taille(q);
        } else if (compte_piece_[p] != marche_num_) {
            compte_piece_[p] = marche_num_;
            s.nb += pieces_.nb(p);
            s.sup += pieces_.sup(p);
            s.tailles += pieces_.tailles(p);
        }
        s.rattach = id_depart;
        s.atteint = 1;
        moteur_.pose_fait(q, 1);
        moteur_.pose_secu(q, s);
        branche_[q] = depart;
        br_suivant_[q] = br_tete_[depart];
        br_tete_[depart] = q;
    };
    entre(depart, Secu{});
    pile_.clear();
    pile_.push_back({depart, 0});
    while (!pile_.empty()) {
        Cadre& c = pile_.back();
        const std::span<const Rang> v = moteur_.voisins(c.r);
        if (c.pos == static_cast<int>(v.size())) {
            pile_.pop_back();
            continue;
        }
        const Rang q = v[c.pos++];
        if (moteur_.fait(q) != 0) continue;
        entre(q, moteur_.secu(c.r));
        pile_.push_back({q, 0});
    }
}

long Analyse::ecarts_avec(Analyse& frais) {
    long e = 0;
    const Rang n = moteur_.nb_points();
    for (Rang r = 0; r < n; ++r) {
        const Secu& a = moteur_.secu(r);
        const Secu& b = frais.moteur_.secu(r);
        e += sur_boucle_[r] != frais.sur_boucle_[r];
        e += principal(r) != frais.principal(r);
        e += moteur_.fait(r) != frais.moteur_.fait(r);
        e += (a.nb != b.nb) + (a.sup != b.sup) + (a.tailles != b.tailles) + (a.rattach != b.rattach) +
             (a.atteint != b.atteint);
    }
    for (int k = 0; k < static_cast<int>(candidats_.size()); ++k) {
        e += candidats_[k].mort != frais.candidats_[k].mort;
        e += tournoi_.disponible(k) != frais.tournoi_.disponible(k);
        if (tournoi_.disponible(k) && frais.tournoi_.disponible(k))
            e += std::bit_cast<std::uint64_t>(tournoi_.score(k)) != std::bit_cast<std::uint64_t>(frais.tournoi_.score(k));
    }
    e += meilleur() != frais.meilleur();
    e += continue_bouclage() != frais.continue_bouclage();
    const Totaux_arret& t = totaux_;
    const Totaux_arret& u = frais.totaux_;
    e += (t.nb_pt_secu != u.nb_pt_secu) + (t.somm_taill_secu != u.somm_taill_secu) +
         (t.nb_pt_secu_sup != u.nb_pt_secu_sup) + (t.nb_pt_secu_taill != u.nb_pt_secu_taill);
    return e;
}

}  // namespace netstage2
