// geometric.h -- random geometric networks for the benchmarks.
//
// n points uniform in the unit square; a link between every two points closer than a radius, in a
// random order, cost = distance; one link in ten has its cost rounded to a multiple of 1/64 and one
// in fifty repeats an earlier link, so that exact ties occur as in real cost tables. Identifiers are
// a random permutation of 0 .. n-1.
#ifndef NETSTAGE_BENCH_GEOMETRIC_H
#define NETSTAGE_BENCH_GEOMETRIC_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "rng.h"

namespace netstage::bench {

struct LienGeo {
    int a, b;  // identifiers
    double d;
};

struct Geometrique {
    std::vector<int> ids;  // the vertex identifiers, host order
    std::vector<LienGeo> liens;
};

// The network of n points and radius `rayon`, keeping at most `max_liens` links (after the shuffle).
inline Geometrique geometrique(netstage::test::Rng& r, int n, double rayon, std::size_t max_liens) {
    const auto below = [&r](std::size_t k) { return static_cast<std::size_t>(r.next() % k); };
    std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[i] = r.unit(), y[i] = r.unit();
    // Points are binned into square cells of side at least the radius, so that close pairs are
    // found among neighbouring cells.
    const int cotes = std::max(1, static_cast<int>(1.0 / rayon));
    std::vector<std::vector<int>> cases(static_cast<std::size_t>(cotes) * cotes);
    auto case_de = [&](double v) { return std::min(cotes - 1, static_cast<int>(v * cotes)); };
    for (int i = 0; i < n; ++i) cases[case_de(x[i]) * cotes + case_de(y[i])].push_back(i);
    std::vector<LienGeo> liens;
    for (int i = 0; i < n; ++i) {
        const int cx = case_de(x[i]), cy = case_de(y[i]);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const int ux = cx + dx, uy = cy + dy;
                if (ux < 0 || uy < 0 || ux >= cotes || uy >= cotes) continue;
                for (int j : cases[ux * cotes + uy]) {
                    if (j <= i) continue;
                    const double d = std::hypot(x[i] - x[j], y[i] - y[j]);
                    if (d < rayon) liens.push_back({i, j, d});
                }
            }
    }
    for (std::size_t i = liens.size(); i > 1; --i) std::swap(liens[i - 1], liens[below(i)]);
    liens.resize(std::min(liens.size(), max_liens));
    for (std::size_t i = 0; i < liens.size(); ++i) {
        if (below(10) == 0) liens[i].d = std::round(liens[i].d * 64.0) / 64.0;
        if (i > 0 && below(50) == 0) liens[i] = liens[below(i)];
    }
    Geometrique g;
    g.ids.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) g.ids[i] = i;
    for (int i = n; i > 1; --i) std::swap(g.ids[i - 1], g.ids[below(static_cast<std::size_t>(i))]);
    for (LienGeo& l : liens) l = {g.ids[l.a], g.ids[l.b], l.d};
    g.liens = std::move(liens);
    return g;
}

}  // namespace netstage::bench

#endif  // NETSTAGE_BENCH_GEOMETRIC_H
