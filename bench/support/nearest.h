// nearest.h -- networks of the national design's shape for the benchmarks: k nearest links per point,
// one point in a hundred a hub, and every other point's demand to its nearest hub.
//
// n points uniform in the unit square; each point is linked to its k nearest others (a pair met
// from both ends is one link), links in random order, cost = distance. Hubs are n / 100 points
// drawn at random; the demands run, in point order, from every point that is not a hub to the hub
// nearest to it (straight-line distance). Identifiers are a random permutation of 0 .. n-1.
#ifndef NETSTAGE_BENCH_NEAREST_H
#define NETSTAGE_BENCH_NEAREST_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "rng.h"

namespace netstage::bench {

struct PlusProches {
    std::vector<int> ids;  // the vertex identifiers, host order
    std::vector<double> x, y;
    std::vector<std::pair<int, int>> liens;  // as point numbers, not identifiers
    std::vector<double> longueurs;
    std::vector<int> pivots;  // the hubs, as point numbers
    std::vector<std::pair<int, int>> vers_pivot;  // (point, its nearest hub), point numbers
};

namespace detail {

// Points binned into a square grid of `cotes` cells a side.
struct Grille {
    int cotes;
    std::vector<int> debut, points;  // cell c holds points[debut[c] .. debut[c+1])
    int cellule(double v) const { return std::min(cotes - 1, static_cast<int>(v * cotes)); }
    Grille(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int>& qui, int cotes_)
        : cotes(cotes_), debut(static_cast<std::size_t>(cotes_) * cotes_ + 1, 0) {
        for (int i : qui) ++debut[static_cast<std::size_t>(cellule(x[i]) * cotes + cellule(y[i])) + 1];
        for (std::size_t c = 1; c < debut.size(); ++c) debut[c] += debut[c - 1];
        points.resize(qui.size());
        std::vector<int> pos(debut.begin(), debut.end() - 1);
        for (int i : qui) points[pos[static_cast<std::size_t>(cellule(x[i]) * cotes + cellule(y[i]))]++] = i;
    }
    // The k points of the grid nearest to (px, py), other than `sauf`, nearest first.
    void plus_proches(const std::vector<double>& x, const std::vector<double>& y, double px, double py,
                      int sauf, std::size_t k, std::vector<std::pair<double, int>>& out) const {
        out.clear();
        const int cx = cellule(px), cy = cellule(py);
        const double cote = 1.0 / cotes;
        for (int anneau = 0;; ++anneau) {
            for (int ux = cx - anneau; ux <= cx + anneau; ++ux)
                for (int uy = cy - anneau; uy <= cy + anneau; ++uy) {
                    if (std::max(std::abs(ux - cx), std::abs(uy - cy)) != anneau) continue;
                    if (ux < 0 || uy < 0 || ux >= cotes || uy >= cotes) continue;
                    const std::size_t c = static_cast<std::size_t>(ux * cotes + uy);
                    for (int p = debut[c]; p < debut[c + 1]; ++p) {
                        const int j = points[static_cast<std::size_t>(p)];
                        if (j == sauf) continue;
                        out.emplace_back(std::hypot(px - x[j], py - y[j]), j);
                    }
                }
            // Every point outside the rings searched is farther than anneau cells.
            if (out.size() >= k) {
                std::partial_sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(k), out.end());
                if (out[k - 1].first <= anneau * cote || anneau >= cotes) {
                    out.resize(k);
                    return;
                }
            } else if (anneau >= cotes) {
                std::sort(out.begin(), out.end());
                return;
            }
        }
    }
};

}  // namespace detail

inline PlusProches plus_proches(netstage::test::Rng& r, int n, std::size_t k) {
    const auto below = [&r](std::size_t m) { return static_cast<std::size_t>(r.next() % m); };
    const std::size_t nn = static_cast<std::size_t>(n);
    PlusProches g;
    g.x.resize(nn);
    g.y.resize(nn);
    for (std::size_t i = 0; i < nn; ++i) g.x[i] = r.unit(), g.y[i] = r.unit();
    std::vector<int> tous(nn);
    for (std::size_t i = 0; i < nn; ++i) tous[i] = static_cast<int>(i);
    const detail::Grille grille(g.x, g.y, tous, std::max(1, static_cast<int>(std::sqrt(n / 2.0))));
    std::vector<std::pair<double, int>> proches;
    std::vector<std::pair<int, int>> liens;
    std::vector<double> longueurs;
    for (int i = 0; i < n; ++i) {
        grille.plus_proches(g.x, g.y, g.x[i], g.y[i], i, k, proches);
        for (const auto& [d, j] : proches) liens.emplace_back(std::min(i, j), std::max(i, j));
    }
    std::sort(liens.begin(), liens.end());
    liens.erase(std::unique(liens.begin(), liens.end()), liens.end());
    for (std::size_t i = liens.size(); i > 1; --i) std::swap(liens[i - 1], liens[below(i)]);
    for (const auto& [a, b] : liens) longueurs.push_back(std::hypot(g.x[a] - g.x[b], g.y[a] - g.y[b]));
    g.liens = std::move(liens);
    g.longueurs = std::move(longueurs);

    std::vector<char> pivot(nn, 0);
    for (std::size_t h = 0; h < nn / 100 + 1; ++h) pivot[below(nn)] = 1;
    for (std::size_t i = 0; i < nn; ++i)
        if (pivot[i]) g.pivots.push_back(static_cast<int>(i));
    const detail::Grille grille_pivots(g.x, g.y, g.pivots,
                                       std::max(1, static_cast<int>(std::sqrt(g.pivots.size() / 2.0))));
    for (int i = 0; i < n; ++i) {
        if (pivot[static_cast<std::size_t>(i)]) continue;
        grille_pivots.plus_proches(g.x, g.y, g.x[i], g.y[i], -1, 1, proches);
        g.vers_pivot.emplace_back(i, proches[0].second);
    }

    g.ids.resize(nn);
    for (std::size_t i = 0; i < nn; ++i) g.ids[i] = static_cast<int>(i);
    for (std::size_t i = nn; i > 1; --i) std::swap(g.ids[i - 1], g.ids[below(i)]);
    return g;
}

}  // namespace netstage::bench

#endif  // NETSTAGE_BENCH_NEAREST_H
