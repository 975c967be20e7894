// cas_netstage1.h -- one spanning-tree call decoded from the fuzzer's bytes, run on the library and
// on the plain model.
#ifndef NETSTAGE_FUZZ_CAS_NETSTAGE1_H
#define NETSTAGE_FUZZ_CAS_NETSTAGE1_H

#include <vector>

#include "hote.h"
#include "octets.h"

namespace netstage::fuzz {

struct Cas1 {
    std::vector<int> lis_som, lis_per, som1, som2;
    std::vector<double> poids;
    int nb_som = 0, nb_are = 0;
};

// Up to 32 vertices and 48 links. Labels are the identifiers (PreKruskal's form), pool values,
// a few shared small values, or any 32-bit values; link ends are mostly vertex identifiers, with
// self-links, repeats and unknown ends.
inline Cas1 decode1(Octets& o) {
    Cas1 c;
    const int pool = 2 + o.octet() % 30;
    c.nb_som = o.compte(32);
    const std::size_t n = taille(c.nb_som);
    for (std::size_t i = 0; i < n; ++i) c.lis_som.push_back(o.identifiant(pool));
    const int labels = o.octet() % 4;
    for (std::size_t i = 0; i < n; ++i) {
        switch (labels) {
            case 0: c.lis_per.push_back(c.lis_som[i]); break;
            case 1: c.lis_per.push_back(o.identifiant(pool)); break;
            case 2: c.lis_per.push_back(o.octet() % 3); break;
            default: c.lis_per.push_back(static_cast<int>(o.brut32())); break;
        }
    }
    c.nb_are = o.compte(48);
    const std::size_t m = taille(c.nb_are);
    for (std::size_t i = 0; i < m; ++i) {
        const int a = o.extremite(c.lis_som, pool);
        c.som1.push_back(a);
        c.som2.push_back(o.octet() < 0x18 ? a : o.extremite(c.lis_som, pool));
        c.poids.push_back(o.cout());
    }
    return c;
}

// Every array a call can reach, after the call.
struct Etat1 {
    std::vector<int> lis_som, lis_per, som1, som2, res1, res2;
    std::vector<double> poids, respoi;
};

inline void memes(const Etat1& a, const Etat1& b) {
    memes("res1", a.res1, b.res1);
    memes("res2", a.res2, b.res2);
    memes("respoi", a.respoi, b.respoi);
    memes("lis_som", a.lis_som, b.lis_som);
    memes("lis_per", a.lis_per, b.lis_per);
    memes("som1", a.som1, b.som1);
    memes("som2", a.som2, b.som2);
    memes("poids", a.poids, b.poids);
}

// The input arrays after a call are those of the case: lis_som comes back with its own values,
// and lis_per too unless the call writes it (PreKruskal).
inline void entrees_intactes(const Etat1& s, const Cas1& c, bool avec_lis_per) {
    memes("lis_som (input)", s.lis_som, c.lis_som);
    if (avec_lis_per) memes("lis_per (input)", s.lis_per, c.lis_per);
    memes("som1 (input)", s.som1, c.som1);
    memes("som2 (input)", s.som2, c.som2);
    memes("poids (input)", s.poids, c.poids);
}

}  // namespace netstage::fuzz

#endif  // NETSTAGE_FUZZ_CAS_NETSTAGE1_H
