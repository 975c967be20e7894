// The entry points on small worked cases, each run on the library and on the plain model, so that a
// case that fails on one only points at that one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <netstage/netstage1.h>

#include "appel.h"
#include "reference.h"

namespace {

using netstage1::test::Entree;
using netstage1::test::Etat;

// Small literal inputs are turned into complete expected after-call states and compared with what
// each implementation leaves behind, so a stray write to an input or to an unused result row fails
// just as a wrong row does. The case tables are rebuilt for each implementation, and the call
// helpers work on copies, so no run can affect the next. Results are compared bit for bit, which
// lets the cases tell 0.0 from -0.0. The last test chains the two entry points, feeding the labels
// from one into the other.
struct Impl {
    const char* nom;
    netstage1::test::KruskalFn kruskal;
    netstage1::test::PreKruskalFn prekruskal;
};
const Impl kImpls[] = {{"library", &Kruskal, &PreKruskal},
                       {"model", &ref1::Kruskal, &ref1::PreKruskal}};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Lien {
    int s1, s2;
    double poids;
};
struct Ligne {
    int r1, r2;
    double poids;
};

// An empty labels list is fine for PreKruskal, whose helper fills lis_per itself, but a Kruskal
// case needs one label per identifier. The failure dump decrit also reads lis_per for every
// vertex, so it can only be given cases that have labels.
Entree entree(std::vector<int> ids, std::vector<int> labels, const std::vector<Lien>& liens) {
    Entree e;
    // Both counts come from the list sizes, and the vertex count must be read before ids is moved
    // from. Cases that need another count overwrite it afterwards.
    e.nb_som = static_cast<int>(ids.size());
    e.nb_are = static_cast<int>(liens.size());
    e.lis_som = std::move(ids);
    e.lis_per = std::move(labels);
    for (const Lien& l : liens) {
        e.som1.push_back(l.s1);
        e.som2.push_back(l.s2);
        e.poids.push_back(l.poids);
    }
    return e;
}

struct CasKruskal {
    const char* nom;
    Entree e;
    std::vector<Ligne> lignes;  // the rows written; every later row keeps the host's values
};

// Inputs unchanged, the expected rows, then the host's values.
Etat attendu_kruskal(const CasKruskal& c) {
    Etat s{c.e.lis_som, c.e.lis_per, c.e.som1, c.e.som2, c.e.poids, {}, {}, {}};
    // The row count and the sentinel arguments, including the 1000 offset for res2, must match
    // those in appelle_kruskal, or untouched rows would be reported as differences. Expected rows
    // beyond this size would be dropped unnoticed.
    const std::size_t n = netstage1::test::taille_resultat(c.e.nb_som);
    for (std::size_t i = 0; i < n; ++i) {
        const bool ecrit = i < c.lignes.size();
        s.res1.push_back(ecrit ? c.lignes[i].r1 : netstage1::test::sentinelle_id(i));
        s.res2.push_back(ecrit ? c.lignes[i].r2 : netstage1::test::sentinelle_id(i + 1000));
        s.respoi.push_back(ecrit ? c.lignes[i].poids : netstage1::test::sentinelle_poids(i));
    }
    return s;
}

std::vector<CasKruskal> cas_kruskal() {
    std::vector<CasKruskal> t;
    // By cost the order is (2,3), (1,3), (1,2). With three separate components the first two links
    // already complete the tree.
    const std::vector<Lien> triangle = {{1, 2, 5}, {2, 3, 1}, {1, 3, 2}};
    t.push_back({"own labels: the two cheapest links, (1,2) never looked at",
                 entree({1, 2, 3}, {1, 2, 3}, triangle), {{2, 3, 1}, {1, 3, 2}}});
    t.push_back({"labels 7,7,3: one link joins {1,2} to {3}, entry 1 untouched",
                 entree({1, 2, 3}, {7, 7, 3}, triangle), {{2, 3, 1}}});
    t.push_back({"all labels equal: nothing", entree({1, 2, 3}, {4, 4, 4}, triangle), {}});
    t.push_back({"no links", entree({1, 2, 3}, {1, 2, 3}, {}), {}});
    {
        CasKruskal c{"negative link count", entree({1, 2, 3}, {1, 2, 3}, triangle), {}};
        // The arrays still hold three links, so this also shows that a negative count is not taken
        // for a large one.
        c.e.nb_are = -1;
        t.push_back(c);
    }
    {
        // The link past the count costs 1 against 4, so reading it would put (2,3) in row 0.
        CasKruskal c{"link count below the arrays: the last link is not read",
                     entree({1, 2, 3}, {1, 2, 3}, {{1, 2, 4}, {2, 3, 1}}), {{1, 2, 4}}};
        c.e.nb_are = 1;
        t.push_back(c);
    }
    {
        CasKruskal c{"no vertices: every link dropped", entree({1, 2, 3}, {1, 2, 3}, triangle), {}};
        // The identifiers stay in the array past the count, so finding any of them there would
        // produce rows.
        c.e.nb_som = 0;
        t.push_back(c);
    }
    {
        CasKruskal c{"negative vertex count", entree({1, 2, 3}, {1, 2, 3}, triangle), {}};
        c.e.nb_som = -4;
        t.push_back(c);
    }
    t.push_back({"one vertex", entree({1}, {1}, {{1, 1, 0}, {1, 2, 1}}), {}});
    // The links with unknown ends cost 0 and rank ahead of the valid one, so wrongly accepting one
    // would show in row 0.
    t.push_back({"unknown ends ignored",
                 entree({1, 2, 3}, {1, 2, 3}, {{1, 9, 0}, {9, 2, 0}, {8, 9, 0}, {2, 3, 7}}),
                 {{2, 3, 7}}});
    t.push_back({"self-links never written",
                 entree({1, 2}, {1, 2}, {{1, 1, -5}, {2, 2, -4}, {2, 1, 3}}), {{2, 1, 3}}});
    t.push_back({"repeats of an accepted link refused, orientation kept",
                 entree({1, 2, 3}, {1, 2, 3}, {{2, 1, 1}, {1, 2, 1}, {2, 1, 1}, {3, 2, 4}}),
                 {{2, 1, 1}, {3, 2, 4}}});
    t.push_back({"equal costs taken in input order",
                 entree({1, 2, 3}, {1, 2, 3}, {{1, 3, 2}, {2, 3, 2}, {1, 2, 2}}),
                 {{1, 3, 2}, {2, 3, 2}}});
    // The two zeros compare equal, so input order decides. Ranking by raw sign bit would put -0.0
    // first and write (2,1) instead; the next case swaps the input order to catch the opposite
    // bias.
    t.push_back({"0.0 before -0.0: equal costs, the earlier wins",
                 entree({1, 2}, {1, 2}, {{1, 2, 0.0}, {2, 1, -0.0}}), {{1, 2, 0.0}}});
    t.push_back({"-0.0 before 0.0: equal costs, the earlier wins",
                 entree({1, 2}, {1, 2}, {{2, 1, -0.0}, {1, 2, 0.0}}), {{2, 1, -0.0}}});
    // Left in among the others, a NaN would stop neighbours from being exchanged around it and the
    // cost-3 link would come out first.
    t.push_back({"NaN cost ignored",
                 entree({1, 2, 3, 4}, {1, 2, 3, 4},
                        {{1, 2, 3}, {3, 4, kNaN}, {2, 3, 1}, {1, 3, 2}, {4, 1, -kNaN}}),
                 {{2, 3, 1}, {1, 3, 2}}});
    t.push_back({"infinite costs ranked",
                 entree({1, 2, 3}, {1, 2, 3}, {{1, 2, kInf}, {2, 3, -kInf}, {1, 3, kInf}}),
                 {{2, 3, -kInf}, {1, 2, kInf}}});
    t.push_back({"negative identifiers and labels",
                 entree({-5, -1, -3}, {-5, -1, -3}, {{-5, -1, 2}, {-1, -3, 1}, {-3, -5, 3}}),
                 {{-1, -3, 1}, {-5, -1, 2}}});
    // If the lookup found the later vertex 1 (label 3), (1,2) would join labels 3 and 1.
    t.push_back({"repeated identifier: links end on its first vertex",
                 entree({1, 2, 1}, {1, 1, 3}, {{1, 2, 1}, {2, 1, 2}}), {}});
    // Joining labels 5 and 6 through (1,2) also takes in vertices 3 and 4, so (3,4) and (1,4) are
    // refused although neither touches the first link.
    t.push_back({"the merged component keeps joining: labels of vertices off the link follow",
                 entree({1, 2, 3, 4}, {5, 6, 5, 6}, {{1, 2, 1}, {3, 4, 2}, {1, 4, 3}}),
                 {{1, 2, 1}}});
    t.push_back({"disconnected: a forest, ascending across its trees",
                 entree({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {{4, 5, 1}, {1, 2, 3}, {2, 3, 2}}),
                 {{4, 5, 1}, {2, 3, 2}, {1, 2, 3}}});
    // Costs ranked through their bit patterns: neighbours that differ in the last bit only, the
    // extremes of the range, subnormals either side of both zeros.
    const double kMin = std::numeric_limits<double>::denorm_min();
    const double kMax = std::numeric_limits<double>::max();
    // Ranking with a tolerance, or in single precision, would make these three costs tie and bring
    // out (1,2) first, in input order.
    const double un_plus = std::nextafter(1.0, 2.0), un_moins = std::nextafter(1.0, 0.0);
    t.push_back({"costs one bit apart",
                 entree({1, 2, 3, 4}, {1, 2, 3, 4}, {{1, 2, un_plus}, {2, 3, 1.0}, {3, 4, un_moins}}),
                 {{3, 4, un_moins}, {2, 3, 1.0}, {1, 2, un_plus}}});
    // The six links form a chain over seven vertices, so all are accepted and the rows show the
    // full ranking. -0.0 precedes 0.0 only because its link comes earlier in the input.
    t.push_back({"extremes and subnormals around the zeros",
                 entree({1, 2, 3, 4, 5, 6, 7},
                        {1, 2, 3, 4, 5, 6, 7},
                        {{1, 2, kMin}, {2, 3, kMax}, {3, 4, -kMin}, {4, 5, -0.0}, {5, 6, -kMax},
                         {6, 7, 0.0}}),
                 {{5, 6, -kMax}, {3, 4, -kMin}, {4, 5, -0.0}, {6, 7, 0.0}, {1, 2, kMin},
                  {2, 3, kMax}}});
    // The four links of cost 2 join vertices 1, 2, 3, 4 and 6; then (5,6), first among the 300s,
    // adds vertex 5 and the other two close cycles.
    t.push_back({"whole-number costs with long runs of ties",
                 entree({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6},
                        {{5, 6, 300}, {1, 2, 2}, {2, 3, 300}, {3, 4, 2}, {4, 5, 300}, {1, 6, 2},
                         {1, 3, 2}}),
                 {{1, 2, 2}, {3, 4, 2}, {1, 6, 2}, {1, 3, 2}, {5, 6, 300}}});
    // Labels that are identifiers of other vertices, and one that is no identifier: vertices of
    // one label are one component whichever vertex the label names.
    t.push_back({"labels naming other vertices",
                 entree({1, 2, 3, 4}, {3, 9, 3, 2}, {{1, 3, 1}, {2, 4, 2}, {4, 1, 3}, {2, 3, 4}}),
                 {{2, 4, 2}, {4, 1, 3}}});
    t.push_back({"repeated identifiers with their own labels",
                 entree({5, 6, 5, 6}, {5, 6, 5, 6}, {{5, 6, 1}, {6, 5, 1}}), {{5, 6, 1}}});
    return t;
}

TEST(KruskalEntry, WorkedCases) {
    for (const Impl& impl : kImpls) {
        for (const CasKruskal& c : cas_kruskal()) {
            SCOPED_TRACE(std::string(impl.nom) + ": " + c.nom);
            const Etat s = netstage1::test::appelle_kruskal(impl.kruskal, c.e);
            // A non-fatal check, so one failing case does not hide the ones after it.
            EXPECT_EQ(netstage1::test::difference(s, attendu_kruskal(c)), "") << netstage1::test::decrit(c.e);
        }
    }
}

struct CasPre {
    const char* nom;
    Entree e;
    // Shorter than lis_som when the vertex count is below the array length.
    std::vector<int> labels;  // lis_per[0 ..]; later entries keep the host's values
    bool sans_poids = false;
};

std::vector<CasPre> cas_prekruskal() {
    std::vector<CasPre> t;
    // (4,2) gives a component whose largest identifier is 4, then (2,9) raises it to 9. Vertex 4
    // must follow although it has no link to 9.
    t.push_back({"4,9,2,6 with (4,2), (2,9)",
                 entree({4, 9, 2, 6}, {}, {{4, 2, 1}, {2, 9, 1}}), {9, 9, 9, 6}});
    t.push_back({"no links: own identifiers", entree({4, 9, 2}, {}, {}), {4, 9, 2}});
    t.push_back({"costs not read: null", entree({4, 9, 2}, {}, {{4, 2, 1}}), {4, 9, 4}, true});
    // Unlike Kruskal, which drops such a link, PreKruskal still joins its ends.
    t.push_back({"NaN cost kept", entree({4, 9, 2}, {}, {{9, 2, kNaN}}), {4, 9, 9}});
    // If the unknown 7 counted as a vertex, it would connect 1 and 2 and change both labels.
    t.push_back({"unknown ends and self-links change nothing",
                 entree({1, 2}, {}, {{1, 1, 0}, {2, 7, 0}, {7, 1, 0}}), {1, 2}});
    t.push_back({"repeated identifier shares its first occurrence's label",
                 entree({3, 8, 3, 5}, {}, {{3, 8, 0}}), {8, 8, 8, 5}});
    // Comparing magnitudes would choose -9 over -4.
    t.push_back({"signed comparison", entree({-4, -9, 0}, {}, {{-9, -4, 0}}), {-4, -4, 0}});
    t.push_back({"label is the largest identifier, whichever end it is",
                 entree({1, 5, 2, 3}, {}, {{1, 2, 0}, {3, 2, 0}, {3, 5, 0}}), {5, 5, 5, 5}});
    {
        CasPre c{"no vertices: nothing written", entree({4, 9}, {}, {{4, 9, 0}}), {}};
        c.e.nb_som = 0;
        t.push_back(c);
    }
    {
        CasPre c{"negative vertex count", entree({4, 9}, {}, {{4, 9, 0}}), {}};
        c.e.nb_som = -1;
        t.push_back(c);
    }
    {
        // Identifier 2 lies past the count, so (4,2) has an unknown end: 4 keeps its own label and
        // the third entry keeps its sentinel.
        CasPre c{"vertex count below the arrays", entree({4, 9, 2}, {}, {{4, 2, 0}}), {4, 9}};
        c.e.nb_som = 2;
        t.push_back(c);
    }
    return t;
}

TEST(PreKruskalEntry, WorkedCases) {
    for (const Impl& impl : kImpls) {
        for (const CasPre& c : cas_prekruskal()) {
            SCOPED_TRACE(std::string(impl.nom) + ": " + c.nom);
            const Etat s = netstage1::test::appelle_prekruskal(impl.prekruskal, c.e, c.sans_poids);
            // The result arrays stay empty on both sides, since PreKruskal has none.
            Etat attendu{c.e.lis_som, {}, c.e.som1, c.e.som2, c.e.poids, {}, {}, {}};
            for (std::size_t i = 0; i < c.e.lis_som.size(); ++i)
                attendu.lis_per.push_back(i < c.labels.size() ? c.labels[i]
                                                               : netstage1::test::sentinelle_id(i));
            EXPECT_EQ(netstage1::test::difference(s, attendu), "");
        }
    }
}

// The labels PreKruskal writes are the ones Kruskal reads: with the same links every link lies
// inside one label, and nothing is written.
TEST(EntryPoints, PreKruskalLabelsLeaveKruskalNothing) {
    for (const Impl& impl : kImpls) {
        SCOPED_TRACE(impl.nom);
        Entree e = entree({4, 9, 2, 6, 7, 1}, {},
                          {{4, 2, 3}, {2, 9, 1}, {6, 7, 2}, {9, 4, 0}, {7, 7, 5}});
        const Etat pre = netstage1::test::appelle_prekruskal(impl.prekruskal, e);
        e.lis_per = pre.lis_per;
        const Etat k = netstage1::test::appelle_kruskal(impl.kruskal, e);
        EXPECT_EQ(netstage1::test::lignes_ecrites(k), 0u);
        // Zero rows would also follow if all vertices wrongly got one label, so the exact labels
        // are checked: {4,9,2} gives 9, {6,7} gives 7, and 1 stands alone.
        EXPECT_EQ(pre.lis_per, (std::vector<int>{9, 9, 9, 7, 7, 1}));
    }
}

}  // namespace
