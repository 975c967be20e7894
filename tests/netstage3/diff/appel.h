// appel.h -- running Dijkstra on a test case and comparing what it left behind.
//
// A call is judged by every array it can reach: the rows written, the rows past the last one
// written (which keep the host's values) and the input arrays (which come back unchanged). Doubles
// compare bit for bit, so -0.0 and 0.0 are different results.
#ifndef NETSTAGE3_TEST_APPEL_H
#define NETSTAGE3_TEST_APPEL_H

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <netstage/netstage3.h>

#include "arrays.h"

namespace netstage3::test {

using DijkstraFn = void (*)(int*, int*, double*, int*, int*, int*, double*, int*, int*, int, int,
                            int);

// The host's arrays. Each vector holds at least max(count, 0) elements; a count may be negative.
struct Entree {
    std::vector<int> lis_ar1, lis_ar2;
    std::vector<double> poids;
    std::vector<int> lis_som;
    std::vector<int> lis_sup1, lis_sup2;
    int nb_som = 0, nb_are = 0, nb_ar_sup = 0;
};

// The documented room (netstage3_dijkstra_room) and a margin, so that a stray write shows.
inline std::size_t taille_sortie(const Entree& e) {
    return static_cast<std::size_t>(netstage3_dijkstra_room(e.nb_som, e.nb_are, e.nb_ar_sup)) + 3;
}
using netstage::test::sentinelle_id;
using netstage::test::sentinelle_poids;

struct Etat {
    Entree entree;  // the inputs as the call left them
    std::vector<int> res1, res2;
    std::vector<double> respoi;
};

inline Etat appelle(DijkstraFn f, const Entree& e) {
    Etat s{e, {}, {}, {}};
    const std::size_t n = taille_sortie(e);
    for (std::size_t i = 0; i < n; ++i) {
        s.res1.push_back(sentinelle_id(i));
        s.res2.push_back(sentinelle_id(i + 1000));
        s.respoi.push_back(sentinelle_poids(i));
    }
    Entree& x = s.entree;
    f(x.lis_ar1.data(), x.lis_ar2.data(), x.poids.data(), x.lis_som.data(), s.res1.data(),
      s.res2.data(), s.respoi.data(), x.lis_sup1.data(), x.lis_sup2.data(), x.nb_som, x.nb_are,
      x.nb_ar_sup);
    return s;
}

using netstage::test::compare;

// Empty when the two states agree bit for bit; otherwise the first difference.
inline std::string difference(const Etat& a, const Etat& b) {
    std::ostringstream out;
    const Entree &x = a.entree, &y = b.entree;
    compare(out, "res1", a.res1, b.res1) && compare(out, "res2", a.res2, b.res2) &&
        compare(out, "respoi", a.respoi, b.respoi) &&
        compare(out, "lis_ar1", x.lis_ar1, y.lis_ar1) &&
        compare(out, "lis_ar2", x.lis_ar2, y.lis_ar2) &&
        compare(out, "poids", x.poids, y.poids) &&
        compare(out, "lis_som", x.lis_som, y.lis_som) &&
        compare(out, "lis_sup1", x.lis_sup1, y.lis_sup1) &&
        compare(out, "lis_sup2", x.lis_sup2, y.lis_sup2);
    return out.str();
}

inline std::string decrit(const Entree& e) {
    std::ostringstream out;
    out << "nb_som=" << e.nb_som << " nb_are=" << e.nb_are << " nb_ar_sup=" << e.nb_ar_sup
        << "\n  som:";
    for (int v : e.lis_som) out << " " << v;
    out << "\n  links:";
    for (std::size_t i = 0; i < e.lis_ar1.size(); ++i)
        out << " (" << e.lis_ar1[i] << "," << e.lis_ar2[i] << "," << e.poids[i] << ")";
    out << "\n  demands:";
    for (std::size_t i = 0; i < e.lis_sup1.size(); ++i)
        out << " (" << e.lis_sup1[i] << "," << e.lis_sup2[i] << ")";
    return out.str();
}

}  // namespace netstage3::test

#endif  // NETSTAGE3_TEST_APPEL_H
