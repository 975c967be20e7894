// The random inputs of the differential test reach what they are meant to: multi-link looping,
// tied scores, NaN scores, ends without a point, sub-networks without a point, and each mended fault
// on enough inputs that reverting its mending in the library would change some rows.
//
// Measured on the literal model alone: for each mending, the model with that one rule switched back
// must give other rows on some of the differential test's seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "generateur.h"
#include "reference.h"
#include "appel.h"

namespace {

using netstage2::test::Entree;
using netstage2::test::Sortie;

// The first 10^4 seeds of the differential test.
constexpr std::uint64_t kPremiereGraine = 20261222;
constexpr int kCas = 10000;

const ref2::Decisions* decisions = nullptr;
ref2::Mesures* mesures = nullptr;

void modele(int* a, int* b, int* c, int* d, int* e, double* f, int* g, int* h, double* i, int* j,
            int* k, double* l, int* m, int n, int o, int p) {
    ref2::Bouclage_avec(*decisions, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, mesures);
}

Sortie lance(const Entree& r, const ref2::Decisions& d, ref2::Mesures* m) {
    decisions = &d;
    mesures = m;
    return netstage2::test::lance(modele, r);
}

TEST(DifferentialCoverage, RandomInputsReachTheCasesThatMatter) {
    struct Retour {
        const char* nom;
        std::function<void(ref2::Decisions&)> revient;
        int changes = 0;
    };
    Retour retours[] = {
        {"first of the tied loops", [](ref2::Decisions& d) { d.premier_ex_aequo = false; }},
        {"attachment reached by the walk", [](ref2::Decisions& d) { d.rattachement_atteint = false; }},
        {"end without a point", [](ref2::Decisions& d) { d.extremite_absente = false; }},
        {"NaN below every number", [](ref2::Decisions& d) { d.nan_en_bas = false; }},
        {"64-bit sums", [](ref2::Decisions& d) { d.sommes_64 = false; }},
        {"loops closed on the path", [](ref2::Decisions& d) { d.fermeture_sur_chemin = false; }},
    };
    ref2::Mesures m;
    int deux_liens = 0, cinq_liens = 0, ex_aequo = 0;
    for (int k = 0; k < kCas; ++k) {
        const Entree r = netstage2::test::genere(kPremiereGraine + static_cast<std::uint64_t>(k));
        const long avant = m.meilleur_ex_aequo;
        const Sortie s = lance(r, ref2::Decisions{}, &m);
        const std::size_t n = netstage2::test::lignes(s).size();
        deux_liens += n >= 2;
        cinq_liens += n >= 5;
        ex_aequo += m.meilleur_ex_aequo > avant;
        for (Retour& x : retours) {
            ref2::Decisions d;
            x.revient(d);
            x.changes += !netstage2::test::memes_lignes(lance(r, d, nullptr), s);
        }
    }
    std::printf("%d inputs: %d add 2 links or more, %d add 5 or more, %d take a link whose score ties\n",
                kCas, deux_liens, cinq_liens, ex_aequo);
    std::printf("links added %ld, of which tied with another available one %ld; NaN scores %ld; "
                "main loops chosen among tied loops %ld; candidates with an end without point %ld; "
                "sub-networks without point %ld\n",
                m.iterations, m.meilleur_ex_aequo, m.scores_nan, m.boucles_ex_aequo,
                m.extremites_absentes, m.sous_reseaux_sans_point);
    for (const Retour& x : retours) std::printf("unmending '%s' changes the rows of %d inputs\n", x.nom, x.changes);

    EXPECT_GE(deux_liens, kCas / 4);
    EXPECT_GE(cinq_liens, kCas / 20);
    EXPECT_GE(ex_aequo, kCas / 10);
    EXPECT_GE(m.scores_nan, 100);
    EXPECT_GE(m.boucles_ex_aequo, 50);
    EXPECT_GE(m.extremites_absentes, 50);
    EXPECT_GE(m.sous_reseaux_sans_point, 10);
    for (const Retour& x : retours) EXPECT_GE(x.changes, 5) << x.nom;
}

TEST(DifferentialCoverage, LargerInputsAddManyLinks) {
    constexpr int kGrands = 100;
    int dix = 0, max = 0;
    for (int k = 0; k < kGrands; ++k) {
        // The seeds of DifferentialLarger.
        const Entree r = netstage2::test::genere_grand(7000000 + static_cast<std::uint64_t>(k));
        const int n = static_cast<int>(netstage2::test::lignes(lance(r, ref2::Decisions{}, nullptr)).size());
        dix += n >= 10;
        max = std::max(max, n);
    }
    std::printf("%d larger inputs: %d add 10 links or more, at most %d\n", kGrands, dix, max);
    EXPECT_GE(dix, kGrands / 5);
}

}  // namespace
