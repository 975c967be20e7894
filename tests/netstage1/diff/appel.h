// appel.h -- running a spanning-tree entry point on a test case and comparing what it left behind.
//
// A call is judged by every array it can reach: the rows it wrote, the rows past the last one
// written (which must keep the host's values) and the input arrays (which must come back as they
// went in, except lis_per of PreKruskal, whose input is not read). Doubles compare bit for bit, so
// -0.0 and 0.0 are different results, as are two NaN payloads.
#ifndef NETSTAGE1_TEST_APPEL_H
#define NETSTAGE1_TEST_APPEL_H

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <netstage/netstage1.h>

#include "arrays.h"

namespace netstage1::test {

using KruskalFn = void (*)(int*, int*, int*, int*, double*, int*, int*, double*, int, int);
using PreKruskalFn = void (*)(int*, int*, int*, int*, double*, int, int);

// The host's arrays. The vectors hold at least max(count, 0) elements (more shows that nothing
// past the count is read or written); a count may also be negative.
struct Entree {
    std::vector<int> lis_som;
    std::vector<int> lis_per;
    std::vector<int> som1;
    std::vector<int> som2;
    std::vector<double> poids;
    int nb_som = 0;
    int nb_are = 0;
};

// Rows past the documented room (netstage1_kruskal_room) are given too, so that a write beyond the
// host's room shows.
inline constexpr int kMarge = 2;

using netstage::test::sentinelle_id;
using netstage::test::sentinelle_poids;

// Every array the call could touch, after the call.
struct Etat {
    std::vector<int> lis_som, lis_per, som1, som2;
    std::vector<double> poids;
    std::vector<int> res1, res2;
    std::vector<double> respoi;
};

inline std::size_t taille_resultat(int nb_som) {
    return static_cast<std::size_t>(netstage1_kruskal_room(nb_som)) + kMarge;
}

inline Etat appelle_kruskal(KruskalFn f, const Entree& e) {
    Etat s{e.lis_som, e.lis_per, e.som1, e.som2, e.poids, {}, {}, {}};
    const std::size_t n = taille_resultat(e.nb_som);
    for (std::size_t i = 0; i < n; ++i) {
        s.res1.push_back(sentinelle_id(i));
        s.res2.push_back(sentinelle_id(i + 1000));
        s.respoi.push_back(sentinelle_poids(i));
    }
    f(s.lis_som.data(), s.lis_per.data(), s.res1.data(), s.res2.data(), s.respoi.data(),
      s.som1.data(), s.som2.data(), s.poids.data(), e.nb_som, e.nb_are);
    return s;
}

// lis_per is filled with values unrelated to the labels: its input must not be read.
inline Etat appelle_prekruskal(PreKruskalFn f, const Entree& e, bool sans_poids = false) {
    Etat s{e.lis_som, {}, e.som1, e.som2, e.poids, {}, {}, {}};
    for (std::size_t i = 0; i < e.lis_som.size(); ++i) s.lis_per.push_back(sentinelle_id(i));
    f(s.lis_som.data(), s.lis_per.data(), s.som1.data(), s.som2.data(),
      sans_poids ? nullptr : s.poids.data(), e.nb_som, e.nb_are);
    return s;
}

// Number of rows written by Kruskal.
inline std::size_t lignes_ecrites(const Etat& s) { return netstage::test::rows_written(s.res1); }

using netstage::test::compare;

// Empty when the two states agree bit for bit; otherwise the first difference.
inline std::string difference(const Etat& a, const Etat& b) {
    std::ostringstream out;
    compare(out, "res1", a.res1, b.res1) && compare(out, "res2", a.res2, b.res2) &&
        compare(out, "respoi", a.respoi, b.respoi) &&
        compare(out, "lis_som", a.lis_som, b.lis_som) &&
        compare(out, "lis_per", a.lis_per, b.lis_per) &&
        compare(out, "som1", a.som1, b.som1) &&
        compare(out, "som2", a.som2, b.som2) &&
        compare(out, "poids", a.poids, b.poids);
    return out.str();
}

// A short dump of a case, for failure messages.
inline std::string decrit(const Entree& e) {
    std::ostringstream out;
    out << "nb_som=" << e.nb_som << " nb_are=" << e.nb_are << "\n  som:";
    for (std::size_t i = 0; i < e.lis_som.size(); ++i)
        out << " " << e.lis_som[i] << "/" << e.lis_per[i];
    out << "\n  links:";
    for (std::size_t i = 0; i < e.som1.size(); ++i)
        out << " (" << e.som1[i] << "," << e.som2[i] << "," << e.poids[i] << ")";
    return out.str();
}

}  // namespace netstage1::test

#endif  // NETSTAGE1_TEST_APPEL_H
