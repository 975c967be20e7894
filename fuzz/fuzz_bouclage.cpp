// fuzz_bouclage -- Bouclage against the literal model: the three output arrays (rows and the rows
// past the last one written) and every input array must be the same bit for bit, and the inputs
// must come back unchanged. The output arrays hold exactly the documented room,
// netstage2_bouclage_room(nb_ar_disp). The same call in the checking mode must find its kept state
// equal, after every added link, to an analysis run in full, and write the same rows.
//
// The model recurses once per point and rebuilds everything per added link, so the inputs stay
// small: up to 24 points and 32 links of each kind.
#include <netstage/netstage2.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bouclage.h"
#include "hote.h"
#include "octets.h"
#include "reference.h"

namespace {

using namespace netstage::fuzz;

struct Cas {
    std::vector<int> id, sup, taille_pt, c1, c2, d1, d2;
    std::vector<double> cp, dp;
    std::vector<int> param;
    int nb_som = 0, nb_cours = 0, nb_disp = 0;
};

// A link: a step of the chain over the points (so that branches and loops are common), two
// points by position, or two ends that may be unknown.
void lien(Octets& o, const std::vector<int>& id, int pool, std::size_t k, std::vector<int>& a,
          std::vector<int>& b) {
    const std::uint8_t genre = o.octet();
    if (!id.empty() && genre < 0x80) {
        a.push_back(id[k % id.size()]);
        b.push_back(id[(k + 1) % id.size()]);
    } else {
        a.push_back(o.extremite(id, pool));
        b.push_back(genre < 0x90 ? a.back() : o.extremite(id, pool));
    }
}

Cas decode(Octets& o) {
    Cas c;
    const int pool = 2 + o.octet() % 30;
    c.nb_som = o.compte(24);
    const std::size_t n = taille(c.nb_som);
    for (std::size_t i = 0; i < n; ++i) {
        c.id.push_back(o.identifiant(pool));
        c.sup.push_back(o.petit_ou_extreme(3));
        c.taille_pt.push_back(o.petit_ou_extreme(5));
    }
    c.nb_cours = o.compte(32);
    for (std::size_t k = 0; k < taille(c.nb_cours); ++k) {
        lien(o, c.id, pool, k, c.c1, c.c2);
        c.cp.push_back(o.cout());
    }
    c.nb_disp = o.compte(32);
    for (std::size_t k = 0; k < taille(c.nb_disp); ++k) {
        // Available links start further along the chain, so that they close it or join branches.
        lien(o, c.id, pool, k + n / 2, c.d1, c.d2);
        c.dp.push_back(o.cout());
    }
    // Switches mostly 0, 1 or 2; thresholds 0 .. 120 percent; and any of them now and then an
    // extreme or any 32-bit value.
    for (int e = 0; e < NETSTAGE2_PARAM_COUNT; ++e) {
        const std::uint8_t b = o.octet();
        int v;
        if (b >= 0xF8) v = b == 0xF8 ? INT_MIN : b == 0xF9 ? INT_MAX : b == 0xFA ? -1
                           : static_cast<int>(o.brut32());
        else if (e == NETSTAGE2_STOP_POINTS_PCT || e == NETSTAGE2_STOP_SUP_PCT ||
                 e == NETSTAGE2_STOP_LARGE_PCT || e == NETSTAGE2_STOP_TAILLE_PCT)
            v = b % 121;
        else if (e == NETSTAGE2_LARGE_SIZE) v = b % 6;
        else v = b % 3;
        c.param.push_back(v);
    }
    return c;
}

struct Etat {
    Cas entree;
    std::vector<int> o1, o2;
    std::vector<double> op;
};

template <class F>
Etat lance(F f, const Cas& c) {
    Etat s{c, {}, {}, {}};
    const std::size_t room = static_cast<std::size_t>(netstage2_bouclage_room(c.nb_disp));
    s.o1 = sortie_ids(room, 0);
    s.o2 = sortie_ids(room, 1000);
    s.op = sortie_poids(room);
    Cas& x = s.entree;
    f(x.id.data(), x.sup.data(), x.taille_pt.data(), x.c1.data(), x.c2.data(), x.cp.data(),
      x.d1.data(), x.d2.data(), x.dp.data(), s.o1.data(), s.o2.data(), s.op.data(), x.param.data(),
      c.nb_som, c.nb_cours, c.nb_disp);
    return s;
}

void memes_entrees(const Cas& a, const Cas& b) {
    memes("tab_som_id", a.id, b.id);
    memes("tab_som_sup", a.sup, b.sup);
    memes("tab_som_tail", a.taille_pt, b.taille_pt);
    memes("tab_ar_graph_cours_id1", a.c1, b.c1);
    memes("tab_ar_graph_cours_id2", a.c2, b.c2);
    memes("tab_ar_graph_cours_poi", a.cp, b.cp);
    memes("tab_ar_disp_id1", a.d1, b.d1);
    memes("tab_ar_disp_id2", a.d2, b.d2);
    memes("tab_ar_disp_poi", a.dp, b.dp);
    memes("tab_param_bouclage", a.param, b.param);
}

}  // namespace

// The internal computation in its checking mode.
netstage2::Compteurs_bouclage compteurs;
void verifie(int* a, int* b, int* c, int* d, int* e, double* f, int* g, int* h, double* i, int* j,
             int* k, double* l, int* m, int n, int o, int p) {
    netstage2::Mode_bouclage mode;
    mode.verification = true;
    netstage2::bouclage(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, mode, &compteurs);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Octets o(data, size);
    const Cas c = decode(o);
    const Etat rapide = lance(&Bouclage, c);
    const Etat modele = lance(&ref2::Bouclage, c);
    memes("tab_ar_sortie_id1", rapide.o1, modele.o1);
    memes("tab_ar_sortie_id2", rapide.o2, modele.o2);
    memes("tab_ar_sortie_poi", rapide.op, modele.op);
    memes_entrees(rapide.entree, modele.entree);
    memes_entrees(rapide.entree, c);
    compteurs = {};
    const Etat verifie_ = lance(&verifie, c);
    if (compteurs.ecarts != 0) {
        std::fprintf(stderr, "the kept state differs from a full analysis in %ld fields\n", compteurs.ecarts);
        std::abort();
    }
    memes("tab_ar_sortie_id1 (checking mode)", verifie_.o1, modele.o1);
    memes("tab_ar_sortie_id2 (checking mode)", verifie_.o2, modele.o2);
    memes("tab_ar_sortie_poi (checking mode)", verifie_.op, modele.op);
    return 0;
}
