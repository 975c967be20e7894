/*
 * Builds random Bouclage inputs from a seed: points with their sup and taille, current links,
 * available links, parameters and counts. The seeded entry points choose a number of points and
 * pass it to a common builder, which splits the points into groups and links each group as a tree,
 * a necklace or loose random pairs. Rarer cases such as self-links, repeats, unknown ends and
 * shortened counts are then layered on top. One generator is passed through all the helpers, so
 * adding, removing or moving a draw changes what later draws produce.
 */
#include "generateur.h"

#include <netstage/netstage1.h>
#include <netstage/netstage2.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "rng.h"

namespace netstage2::test {
namespace {

using netstage::test::Rng;

// Shuffles from the back: slot k - 1 is exchanged with one of the slots 0 to k - 1, itself
// included. Vectors of fewer than two elements use no draw.
template <class T>
void melange(Rng& r, std::vector<T>& v) {
    for (std::size_t k = v.size(); k > 1; --k) std::swap(v[k - 1], v[static_cast<std::size_t>(r.range(0, static_cast<int>(k) - 1))]);
}

// v must not be empty, or the range would run from 0 to -1. The result refers into v, so it has to
// be copied before v changes or goes away.
template <class T>
const T& un_de(Rng& r, const std::vector<T>& v) {
    return v[static_cast<std::size_t>(r.range(0, static_cast<int>(v.size()) - 1))];
}

std::vector<int> identifiants(Rng& r, int n) {
    std::vector<int> ids;
    switch (r.range(0, 3)) {
        case 0:  // 1..n
            for (int k = 1; k <= n; ++k) ids.push_back(k);
            break;
        case 1:  // around 0, negatives included
            // For n = 5 this gives -2 to 2.
            for (int k = 0; k < n; ++k) ids.push_back(k - n / 2);
            break;
        case 2:  // sparse, with the extremes
            // For n = 5 the values are INT_MAX, INT_MIN, -426, -389 and -352, the last three from
            // sizes 2, 3 and 4 in the formula.
            ids.push_back(INT_MAX);
            if (n > 1) ids.push_back(INT_MIN);
            while (static_cast<int>(ids.size()) < n) ids.push_back(static_cast<int>(ids.size()) * 37 - 500);
            // Only matters for n = 0, where it removes the INT_MAX pushed unconditionally above.
            ids.resize(static_cast<std::size_t>(n));
            break;
        default:  // 0..n-1
            for (int k = 0; k < n; ++k) ids.push_back(k);
            break;
    }
    melange(r, ids);
    // Copies one identifier over another up to three times. A draw may pick the same slot or an
    // equal value, so a duplicate is likely but not certain.
    if (n > 1 && r.chance(1, 6)) {
        const int dup = r.range(1, 3);
        for (int k = 0; k < dup; ++k) ids[static_cast<std::size_t>(r.range(0, n - 1))] = un_de(r, ids);
    }
    return ids;
}

std::vector<int> sups(Rng& r, int n, bool nuls) {
    std::vector<int> s(static_cast<std::size_t>(n), 0);
    // Mode 0 leaves all values at zero. In the others t is a percentage: mode 1 gives 75% zeros,
    // 13% ones, 10% twos and 2% of -1.
    const int mode = nuls ? 0 : r.range(0, 3);
    for (int& v : s) {
        if (mode == 0) continue;
        const int t = r.range(0, 99);
        if (mode == 1) v = t < 75 ? 0 : t < 88 ? 1 : t < 98 ? 2 : -1;
        else if (mode == 2) v = t < 45 ? 0 : t < 90 ? 1 : 2;
        else v = t < 60 ? 0 : t < 70 ? 1 : t < 90 ? 2 : -1;
    }
    return s;
}

std::vector<int> tailles(Rng& r, int n, bool petites) {
    std::vector<int> t(static_cast<std::size_t>(n));
    // petites restricts the choice to modes 1 and 6, whose few distinct values (0 to 2, or 0, 10,
    // 20, 30) make equal sums common.
    const int mode = petites ? un_de(r, std::vector<int>{1, 6}) : r.range(0, 6);
    const int c = un_de(r, std::vector<int>{0, 7, 100, INT_MAX});
    for (int& v : t) {
        switch (mode) {
            case 0: v = c; break;
            case 1: v = r.range(0, 2); break;
            case 2: v = r.range(0, 100); break;
            // Two such values already add up to more than an int can hold; the large values of
            // mode 4, from 1 << 30 up, do the same.
            case 3: v = INT_MAX - r.range(0, 3); break;
            case 4: v = r.chance(1, 2) ? r.range(1 << 30, INT_MAX) : r.range(0, 10); break;
            case 5: v = r.range(-100, 100); break;
            default: v = 10 * r.range(0, 3); break;
        }
    }
    // Puts one value at the other end of the int range among the near-maximum ones.
    if (mode == 3 && n > 0 && r.chance(1, 3)) t[0] = INT_MIN + r.range(0, 3);
    return t;
}

double poids(Rng& r, int mode) {
    switch (mode) {
        // Keeps two decimals: a draw of 0.12345 becomes 123.45, then 123, then 1.23.
        case 0: return std::floor(r.unit() * 1000.0) / 100.0;
        case 1: return 1.0;
        case 2: return static_cast<double>(r.range(1, 3));
        case 3: return static_cast<double>(r.range(-2, 2));
        default: {
            // One draw in twenty each for NaN, infinity, -0.0 and 0.0; the other sixteen give
            // multiples of 0.5 from 0.5 to 4.0, so ties are frequent.
            const int t = r.range(0, 19);
            if (t == 0) return std::numeric_limits<double>::quiet_NaN();
            if (t == 1) return std::numeric_limits<double>::infinity();
            if (t == 2) return -0.0;
            if (t == 3) return 0.0;
            return 0.5 * r.range(1, 8);
        }
    }
}

// A random link between two points of `g` (possibly the same point).
Lien paire(Rng& r, const std::vector<int>& g, int mode_poids) {
    // Braces evaluate their elements left to right, which fixes the order of the three draws;
    // plain function arguments would not.
    return {un_de(r, g), un_de(r, g), poids(r, mode_poids)};
}

// The Kruskal tree over random candidates of group g, every point its own component at the start.
std::vector<Lien> arbre(Rng& r, const std::vector<int>& ids, const std::vector<int>& g, int mode_poids) {
    std::vector<int> c1, c2;
    std::vector<double> cp;
    // Each point is offered a link to an earlier one in g, so the candidates connect the whole
    // group before the random extras add possible cycles.
    for (std::size_t k = 1; k < g.size(); ++k) {
        c1.push_back(g[k]);
        c2.push_back(g[static_cast<std::size_t>(r.range(0, static_cast<int>(k) - 1))]);
        cp.push_back(poids(r, mode_poids));
    }
    const int extra = r.range(0, static_cast<int>(g.size()));
    for (int k = 0; k < extra; ++k) {
        const Lien l = paire(r, g, mode_poids);
        c1.push_back(l.id1);
        c2.push_back(l.id2);
        cp.push_back(l.poids);
    }
    std::vector<int> som = ids, per(ids.size());
    // Labels are positions rather than identifiers, so points that repeat an identifier still
    // start with different labels.
    for (std::size_t k = 0; k < per.size(); ++k) per[k] = static_cast<int>(k);
    const std::size_t place = std::max<std::size_t>(som.size(), 2);
    std::vector<int> r1(place, 0), r2(place, 0);
    // NaN marks rows that Kruskal did not write; the reading loop below stops at the first one.
    std::vector<double> rp(place, std::numeric_limits<double>::quiet_NaN());
    c1.push_back(0), c2.push_back(0), cp.push_back(0.0);  // keeps the arrays non-empty
    // The count leaves out the padding entry, hence the minus one.
    Kruskal(som.data(), per.data(), r1.data(), r2.data(), rp.data(), c1.data(), c2.data(), cp.data(),
            static_cast<int>(som.size()), static_cast<int>(c1.size()) - 1);
    std::vector<Lien> t;
    for (std::size_t k = 0; k + 1 < place && !std::isnan(rp[k]); ++k) t.push_back({r1[k], r2[k], rp[k]});
    return t;
}

// Cycles of one length joined by single links, like beads on a string: loops that tie on their
// point counts, and often on their sums too.
std::vector<Lien> collier(Rng& r, std::vector<int> g, int mode_poids, std::vector<std::vector<int>>& cycles) {
    std::vector<Lien> l;
    // Lengths run from 2 to 4, with 3 favoured: it comes up in half the cases outright and in a
    // third of the others.
    const int longueur = r.chance(1, 2) ? 3 : r.range(2, 4);
    std::vector<std::vector<int>> perles;
    std::size_t k = 0;
    for (; k + static_cast<std::size_t>(longueur) <= g.size(); k += static_cast<std::size_t>(longueur)) {
        perles.emplace_back(g.begin() + static_cast<long>(k), g.begin() + static_cast<long>(k) + longueur);
        if (r.chance(1, 8)) break;
    }
    // Copied before the single points are added and the beads shuffled, so the caller receives
    // only real cycles.
    cycles.insert(cycles.end(), perles.begin(), perles.end());
    for (; k < g.size(); ++k) perles.push_back({g[k]});  // the rest as single points
    melange(r, perles);
    for (std::size_t p = 0; p < perles.size(); ++p) {
        const auto& b = perles[p];
        // The modulo closes the ring: beads of 3 give links 0-1, 1-2 and 2-0, while beads of 2
        // give two parallel links between the same points.
        if (b.size() > 1)
            for (std::size_t q = 0; q < b.size(); ++q) l.push_back({b[q], b[(q + 1) % b.size()], poids(r, mode_poids)});
        // Every bead after the first is tied to a random earlier one, which keeps the necklace in
        // one piece.
        if (p > 0) l.push_back({un_de(r, b), un_de(r, perles[static_cast<std::size_t>(r.range(0, static_cast<int>(p) - 1))]), poids(r, mode_poids)});
    }
    return l;
}

}  // namespace

static Entree genere(Rng& r, int n) {
    Entree res;
    // Necklaces of equal cycles with small tailles and no sup give loops that tie on every
    // criterion of the main-loop choice.
    const int mode_cours = r.range(0, 14);
    // mode_cours 0 to 5 gives full trees, 6 a pruned tree, 7 and 8 loose pairs, 9 to 14 necklaces.
    // The second draw happens only for necklaces.
    const bool collier_egal = mode_cours >= 9 && r.chance(2, 3);
    res.id = identifiants(r, n);
    res.sup = sups(r, n, collier_egal);
    res.taille = tailles(r, n, collier_egal);

    // Groups of points: the intended sub-networks.
    const int tg = r.range(0, 99);
    // There are no more groups than points, so with n > 0 each group has a member. With n = 0 the
    // single group is empty and is skipped below.
    const int nb_groupes = std::max(1, std::min(n, tg < 55 ? 1 : tg < 85 ? 2 : 3));
    std::vector<std::vector<int>> groupes(static_cast<std::size_t>(nb_groupes));
    for (int k = 0; k < n; ++k) groupes[static_cast<std::size_t>(k % nb_groupes)].push_back(res.id[static_cast<std::size_t>(k)]);
    for (auto& g : groupes) melange(r, g);

    const int mode_poids_cours = r.range(0, 4);
    std::vector<std::vector<int>> cycles;
    for (const auto& g : groupes) {
        if (g.empty()) continue;
        if (nb_groupes > 1 && r.chance(1, 10)) continue;  // held together by available links only
        if (mode_cours < 7) {
            std::vector<Lien> a = arbre(r, res.id, g, mode_poids_cours);
            if (mode_cours == 6 && !a.empty()) {  // a partial tree: some points have no current link
                // Removes at least one link and at most about a third: 1 to 3 from a tree of 10.
                const int retire = r.range(1, std::max(1, static_cast<int>(a.size()) / 3));
                for (int k = 0; k < retire && !a.empty(); ++k) a.erase(a.begin() + r.range(0, static_cast<int>(a.size()) - 1));
            }
            res.cours.insert(res.cours.end(), a.begin(), a.end());
        } else if (mode_cours >= 9) {
            const std::vector<Lien> c = collier(r, g, mode_poids_cours, cycles);
            res.cours.insert(res.cours.end(), c.begin(), c.end());
        } else {
            // A group of 7 gets 6 to 14 links, which may still leave it in several pieces because
            // the pairs are random.
            const int m = r.range(std::max(0, static_cast<int>(g.size()) - 1), 2 * static_cast<int>(g.size()));
            for (int k = 0; k < m; ++k) res.cours.push_back(paire(r, g, mode_poids_cours));
        }
    }
    if (collier_egal && r.chance(3, 4)) {
        // Cycles of taille 0 or 1: the first loop found often loses to two that tie.
        std::fill(res.taille.begin(), res.taille.end(), 0);
        for (const auto& c : cycles)
            if (r.chance(1, 2))
                for (std::size_t k = 0; k < res.id.size(); ++k)
                    if (res.id[k] == c[0]) {
                        // Cycles hold identifiers, so the position is searched for. Stopping at
                        // the first match raises a single point even when the identifier is
                        // repeated.
                        res.taille[k] = 1;
                        break;
                    }
    }
    if (n > 0) {
        if (r.chance(1, 8)) res.cours.push_back({res.id[0], res.id[0], 1.0});
        if (!res.cours.empty() && r.chance(1, 8)) res.cours.push_back(un_de(r, res.cours));
        // 987654321 lies outside everything identifiants can produce at these sizes, so this link
        // has an unknown end.
        if (r.chance(1, 8)) res.cours.insert(res.cours.begin() + r.range(0, static_cast<int>(res.cours.size())), Lien{un_de(r, res.id), 987654321, 1.0});
        if (r.chance(1, 4)) melange(r, res.cours);
        if (r.chance(1, 4))
            for (Lien& l : res.cours)
                if (r.chance(1, 2)) std::swap(l.id1, l.id2);
    }

    // Available links.
    const int mode_poids_disp = r.range(0, 4);
    if (n > 0) {
        const int m = r.range(0, 2 * n + 2);
        // Both ends come from the same group, so these links do not deliberately bridge groups;
        // the next step adds a few drawn over all points.
        for (int k = 0; k < m; ++k) res.disp.push_back(paire(r, un_de(r, groupes), mode_poids_disp));
        if (nb_groupes > 1 && r.chance(1, 5))
            for (int k = r.range(1, 2); k > 0; --k) res.disp.push_back({un_de(r, res.id), un_de(r, res.id), poids(r, mode_poids_disp)});
        if (!res.cours.empty() && r.chance(1, 4))
            for (int k = r.range(1, 3); k > 0; --k) {
                // l is a copy, so reversing it leaves the current link as it was. The result is an
                // available link that repeats a current one, sometimes with its ends exchanged.
                Lien l = un_de(r, res.cours);
                if (r.chance(1, 2)) std::swap(l.id1, l.id2);
                res.disp.push_back(l);
            }
        if (!res.disp.empty() && r.chance(1, 4))
            for (int k = r.range(1, 3); k > 0; --k) res.disp.push_back(un_de(r, res.disp));
        if (r.chance(1, 8)) {
            const int s = un_de(r, res.id);
            res.disp.push_back({s, s, poids(r, mode_poids_disp)});
        }
        if (r.chance(1, 8)) res.disp.push_back({un_de(r, res.id), -987654321, 1.0});
        if (r.chance(1, 4)) melange(r, res.disp);
    }

    // Parameters.
    const bool scenarios = r.chance(1, 2);
    for (int e :
         {NETSTAGE2_STOP_POINTS, NETSTAGE2_STOP_SUP, NETSTAGE2_STOP_LARGE, NETSTAGE2_STOP_TAILLE}) {
        // Drawn even when scenarios is false, so the flag does not shift later draws. When it is
        // true, the values are 0, 1 and 2 in 50, 40 and 10 percent of cases.
        const int s = r.range(0, 9);
        res.param[static_cast<std::size_t>(e)] = scenarios ? (s < 5 ? 0 : s < 9 ? 1 : 2) : 0;
    }
    // Percentages go up to 120, so some exceed the whole.
    for (int e : {NETSTAGE2_STOP_POINTS_PCT, NETSTAGE2_STOP_SUP_PCT, NETSTAGE2_STOP_LARGE_PCT,
                  NETSTAGE2_STOP_TAILLE_PCT})
        res.param[static_cast<std::size_t>(e)] = r.range(0, 120);
    // Half the time the threshold is copied from an actual taille, so at least one point sits
    // exactly on the limit.
    res.param[NETSTAGE2_LARGE_SIZE] =
        n > 0 && r.chance(1, 2) ? un_de(r, res.taille) : r.range(-10, 110);
    res.param[NETSTAGE2_SCORE_POINTS] = r.range(0, 2);
    res.param[NETSTAGE2_UNUSED] = r.range(-5, 5);
    res.param[NETSTAGE2_SUP_ON_ONE_LOOP] = r.range(0, 2);
    res.param[NETSTAGE2_PER_WEIGHT] = r.range(0, 2);

    // Counts.
    const int tc = r.range(0, 99);
    // Each of the values 0 to 5 has one chance in a hundred; otherwise the counts remain the array
    // sizes. Shortened counts stay non-negative: n = 2 can only drop to 1 or 0.
    if (tc == 0) res.nb_som = -r.range(1, 5);
    else if (tc == 1 && n > 0) res.nb_som = n - r.range(1, std::min(n, 3));
    else if (tc == 2) res.nb_cours = -r.range(1, 5);
    else if (tc == 3 && !res.cours.empty()) res.nb_cours = static_cast<int>(res.cours.size()) - 1;
    else if (tc == 4) res.nb_disp = -r.range(1, 5);
    else if (tc == 5 && !res.disp.empty()) res.nb_disp = static_cast<int>(res.disp.size()) - 1;
    return res;
}

Entree genere(std::uint64_t graine) {
    Rng r(graine);
    const int t = r.range(0, 99);
    // Sizes are 0 to 3 in 4% of cases, 3 to 16 in 76%, 12 to 36 in 16% and 36 to 60 in the last
    // 4%.
    const int n = t < 4 ? r.range(0, 3) : t < 80 ? r.range(3, 16) : t < 96 ? r.range(12, 36) : r.range(36, 60);
    return genere(r, n);
}

// Starts at 61 points, just above the largest size genere draws from a seed, so the two ranges do
// not overlap.
Entree genere_grand(std::uint64_t graine) {
    Rng r(graine);
    return genere(r, r.range(61, 200));
}

}  // namespace netstage2::test
