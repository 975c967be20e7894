// fuzz_dijkstra -- Dijkstra against the plain model: the rows, the rows past the last one written
// and every input array must be the same bit for bit, and the inputs must come back unchanged.
// The output arrays hold the documented room (netstage3_dijkstra_room) or, when fewer, the two rows
// per pair of vertices joined by a kept link that the header also promises.
#include <netstage/netstage3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "hote.h"
#include "octets.h"
#include "reference.h"

namespace {

using namespace netstage::fuzz;

struct Cas {
    std::vector<int> a1, a2, som, d1, d2;
    std::vector<double> poids;
    int nb_som = 0, nb_are = 0, nb_ar_sup = 0;
};

// Up to 24 vertices, 48 links (parallel links and self-links common) and 8 demand pairs, with
// repeated, reversed and unknown ends.
Cas decode(Octets& o) {
    Cas c;
    const int pool = 2 + o.octet() % 30;
    c.nb_som = o.compte(24);
    for (std::size_t i = 0; i < taille(c.nb_som); ++i) c.som.push_back(o.identifiant(pool));
    c.nb_are = o.compte(48);
    for (std::size_t k = 0; k < taille(c.nb_are); ++k) {
        const int a = o.extremite(c.som, pool);
        c.a1.push_back(a);
        c.a2.push_back(o.octet() < 0x10 ? a : o.extremite(c.som, pool));
        c.poids.push_back(o.cout());
    }
    c.nb_ar_sup = o.compte(8);
    for (std::size_t k = 0; k < taille(c.nb_ar_sup); ++k) {
        c.d1.push_back(o.extremite(c.som, pool));
        c.d2.push_back(o.extremite(c.som, pool));
    }
    return c;
}

// The room the host owes the call, and within it the promise of at most one row per orientation of
// a pair of (first-occurrence) vertices joined by a kept link.
std::size_t room(const Cas& c) {
    const auto premier = [&c](int id) {
        const auto it = std::find(c.som.begin(), c.som.end(), id);
        return it == c.som.end() ? -1 : static_cast<int>(it - c.som.begin());
    };
    std::set<std::pair<int, int>> paires;
    for (std::size_t k = 0; k < c.a1.size(); ++k) {
        const int p = premier(c.a1[k]), q = premier(c.a2[k]);
        if (p >= 0 && q >= 0 && p != q && std::isfinite(c.poids[k]))
            paires.emplace(std::min(p, q), std::max(p, q));
    }
    const auto documented =
        static_cast<std::size_t>(netstage3_dijkstra_room(c.nb_som, c.nb_are, c.nb_ar_sup));
    return std::min(documented, 2 * paires.size());
}

void modele(int* a1, int* a2, double* p, int* s, int* r1, int* r2, double* rp, int* d1, int* d2,
            int ns, int na, int nd) {
    ref3::Dijkstra(a1, a2, p, s, r1, r2, rp, d1, d2, ns, na, nd);
}

struct Etat {
    Cas entree;
    std::vector<int> r1, r2;
    std::vector<double> rp;
};

template <class F>
Etat lance(F f, const Cas& c) {
    Etat s{c, {}, {}, {}};
    const std::size_t n = room(c);
    s.r1 = sortie_ids(n, 0);
    s.r2 = sortie_ids(n, 1000);
    s.rp = sortie_poids(n);
    Cas& x = s.entree;
    f(x.a1.data(), x.a2.data(), x.poids.data(), x.som.data(), s.r1.data(), s.r2.data(), s.rp.data(),
      x.d1.data(), x.d2.data(), c.nb_som, c.nb_are, c.nb_ar_sup);
    return s;
}

void memes_entrees(const Cas& a, const Cas& b) {
    memes("lis_ar1", a.a1, b.a1);
    memes("lis_ar2", a.a2, b.a2);
    memes("poids", a.poids, b.poids);
    memes("lis_som", a.som, b.som);
    memes("lis_sup1", a.d1, b.d1);
    memes("lis_sup2", a.d2, b.d2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Octets o(data, size);
    const Cas c = decode(o);
    const Etat rapide = lance(&Dijkstra, c);
    const Etat modele_ = lance(&modele, c);
    memes("lis_res1", rapide.r1, modele_.r1);
    memes("lis_res2", rapide.r2, modele_.r2);
    memes("lis_respoi", rapide.rp, modele_.rp);
    memes_entrees(rapide.entree, modele_.entree);
    memes_entrees(rapide.entree, c);
    return 0;
}
