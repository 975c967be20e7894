// The vertex order kept from change histories against the order that explicit stable sorts give,
// on random sequences of distance changes, sorts and searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "annexe.h"
#include "ordre_dist.h"
#include "rng.h"

namespace {

using netstage3::Ordre_dist;
using netstage3::Sommet;
using netstage::test::Rng;

// The explicit model: a list of positions, stably sorted by dist at every sort.
struct Explicite {
    std::vector<int> liste;
    int tri(const std::vector<Sommet>& s) {
        // Equal distances keep their previous relative order, so the list carries the history of
        // earlier sorts; -0.0 and 0.0 compare equal here and count as a tie.
        std::stable_sort(liste.begin(), liste.end(),
                         [&](int a, int b) { return s[a].dist < s[b].dist; });
        // The choice is the first vertex not yet fait whose dist is at least 0; -0.0 passes this
        // test, while -0.5 and -1.0 do not.
        for (const int v : liste)
            if (!s[v].fait && s[v].dist >= 0.0) return v;
        return -1;
    }
};

double valeur(Rng& r) {
    switch (r.range(0, 7)) {
        case 0: return -1.0;
        case 1: return -0.0;
        case 2: return 0.0;
        case 3: return -static_cast<double>(r.range(2, 3));  // below "unreached"
        case 4: return -0.5;                                  // between -1 and 0
        default: return static_cast<double>(r.range(1, 3));
    }
}

TEST(OrdreDist, MatchesExplicitStableSorts) {
    for (int essai = 0; essai < 3000; ++essai) {
        // One seed per case lets a failing case number be replayed on its own.
        Rng r(0x0D5700ull + static_cast<std::uint64_t>(essai));
        const int n = r.range(1, 9);
        std::vector<Sommet> s(n, Sommet{0, -1.0, 0.0, false, -1});
        Ordre_dist ordre(n);
        Explicite modele;
        for (int v = 0; v < n; ++v) modele.liste.push_back(v);
        const int recherches = r.range(1, 5);
        for (int k = 0; k < recherches; ++k) {
            // The distances go back to -1 for a new search, but the model's list is not reset, so
            // the order left by one search must be the tie order of the next.
            ordre.nouvelle_recherche();
            for (Sommet& x : s) x = Sommet{0, -1.0, 0.0, false, -1};
            const int tris = r.range(0, 6);
            for (int t = 0; t < tris; ++t) {
                const int changes = r.range(0, 3);
                for (int c = 0; c < changes; ++c) {
                    const int v = r.range(0, n - 1);
                    if (s[v].fait) continue;
                    s[v].dist = valeur(r);
                    ordre.change(v);
                }
                const int choix = ordre.tri(s.data());
                ASSERT_EQ(choix, modele.tri(s)) << "case " << essai << " search " << k;
                ASSERT_EQ(ordre.ordre(), modele.liste) << "case " << essai << " search " << k;
                // One time in three the chosen vertex stays open, so it may be chosen again or
                // have its distance changed after being chosen.
                if (choix >= 0 && r.chance(2, 3)) s[choix].fait = true;
            }
        }
    }
}

}  // namespace
