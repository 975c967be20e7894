// The entry point on small worked cases, each run on the library and on the plain model, so that a
// case that fails on one only points at that one. Every case also checks that the rows past the
// last one written keep the host's values and that the inputs come back unchanged.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <netstage/netstage3.h>

#include "appel.h"
#include "reference.h"

namespace {

using netstage3::test::Entree;
using netstage3::test::Etat;

void modele(int* a1, int* a2, double* p, int* s, int* r1, int* r2, double* rp, int* d1, int* d2,
            int ns, int na, int nd) {
    ref3::Dijkstra(a1, a2, p, s, r1, r2, rp, d1, d2, ns, na, nd);
}

struct Impl {
    const char* nom;
    netstage3::test::DijkstraFn f;
};
const Impl kImpls[] = {{"library", &Dijkstra}, {"model", &modele}};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Lien {
    int s1, s2;
    double poids;
};
struct Paire {
    int origine, destination;
};
struct Ligne {
    int r1, r2;
    double poids;
};

Entree entree(std::vector<int> som, const std::vector<Lien>& liens, const std::vector<Paire>& paires) {
    Entree e;
    e.nb_som = static_cast<int>(som.size());
    e.nb_are = static_cast<int>(liens.size());
    e.nb_ar_sup = static_cast<int>(paires.size());
    e.lis_som = std::move(som);
    for (const Lien& l : liens) {
        e.lis_ar1.push_back(l.s1);
        e.lis_ar2.push_back(l.s2);
        e.poids.push_back(l.poids);
    }
    for (const Paire& p : paires) {
        e.lis_sup1.push_back(p.origine);
        e.lis_sup2.push_back(p.destination);
    }
    return e;
}

// The state the call must leave: the expected rows, then the host's values.
Etat attendu(const Entree& e, const std::vector<Ligne>& lignes) {
    Etat s{e, {}, {}, {}};
    const std::size_t n = netstage3::test::taille_sortie(e);
    for (std::size_t i = 0; i < n; ++i) {
        s.res1.push_back(i < lignes.size() ? lignes[i].r1 : netstage3::test::sentinelle_id(i));
        s.res2.push_back(i < lignes.size() ? lignes[i].r2 : netstage3::test::sentinelle_id(i + 1000));
        s.respoi.push_back(i < lignes.size() ? lignes[i].poids : netstage3::test::sentinelle_poids(i));
    }
    return s;
}

void verifie(const std::string& nom, const Entree& e, const std::vector<Ligne>& lignes) {
    const Etat voulu = attendu(e, lignes);
    for (const Impl& impl : kImpls)
        EXPECT_EQ(netstage3::test::difference(netstage3::test::appelle(impl.f, e), voulu), "")
            << nom << " (" << impl.nom << ")";
}

struct Cas {
    const char* nom;
    std::vector<int> som;
    std::vector<Lien> liens;
    std::vector<Paire> paires;
    std::vector<Ligne> lignes;
};

// Vertices 1 to 4: links 1-2 and 2-3 of cost 1, 1-3 of cost 5, 3-4 of cost 2.
const std::vector<int> kQuatre = {1, 2, 3, 4};
const std::vector<Lien> kLiensQuatre = {{1, 2, 1.0}, {2, 3, 1.0}, {1, 3, 5.0}, {3, 4, 2.0}};

TEST(Dijkstra, FourVertexNetwork) {
    const Cas cas[] = {
        {"one demand", kQuatre, kLiensQuatre, {{1, 4}}, {{2, 1, 1.0}, {3, 2, 1.0}, {4, 3, 2.0}}},
        {"second path inside the first", kQuatre, kLiensQuatre, {{1, 4}, {1, 3}},
         {{2, 1, 1.0}, {3, 2, 1.0}, {4, 3, 2.0}}},
        {"both directions", kQuatre, kLiensQuatre, {{1, 4}, {4, 1}},
         {{1, 2, 1.0}, {2, 1, 1.0}, {2, 3, 1.0}, {3, 2, 1.0}, {3, 4, 2.0}, {4, 3, 2.0}}},
        {"repeated demand", kQuatre, kLiensQuatre, {{1, 4}, {1, 4}},
         {{2, 1, 1.0}, {3, 2, 1.0}, {4, 3, 2.0}}},
        {"adjacent destination", kQuatre, kLiensQuatre, {{2, 1}}, {{1, 2, 1.0}}},
        {"links given reversed", kQuatre, {{2, 1, 1.0}, {3, 2, 1.0}, {3, 1, 5.0}, {4, 3, 2.0}},
         {{1, 4}}, {{2, 1, 1.0}, {3, 2, 1.0}, {4, 3, 2.0}}},
        {"origin equal to destination", kQuatre, kLiensQuatre, {{2, 2}}, {}},
        {"destination in another part", {1, 2, 3, 4, 5}, kLiensQuatre, {{1, 5}}, {}},
        {"unknown ends drop the pair", kQuatre, kLiensQuatre, {{1, 9}, {9, 4}, {3, 4}},
         {{4, 3, 2.0}}},
        {"no demand", kQuatre, kLiensQuatre, {}, {}},
        {"no usable link", kQuatre, {{1, 7, 1.0}, {8, 2, 1.0}, {1, 1, 1.0}}, {{1, 2}}, {}},
        {"self-links only join nothing", kQuatre, {{1, 1, 0.5}, {1, 2, 1.0}, {2, 2, 0.5}},
         {{1, 2}}, {{2, 1, 1.0}}},
        // The destination is settled first at 3 = 1 + 2; the path through 3 is cheaper than the
        // direct link.
        {"cheaper detour", {1, 2, 3}, {{1, 2, 4.0}, {1, 3, 1.0}, {3, 2, 2.0}}, {{1, 2}},
         {{2, 3, 2.0}, {3, 1, 1.0}}},
        // An equal path never replaces the predecessor found first: 2 keeps 1 (cost 2), the path
        // 1-3-2 of length 2 too is not taken.
        {"equal path keeps the first predecessor", {1, 2, 3}, {{1, 2, 2.0}, {1, 3, 1.0}, {3, 2, 1.0}},
         {{1, 2}}, {{2, 1, 2.0}}},
        // A negative cost leaves 2 unreached (-1); 3 is settled through the other link.
        {"negative distance counts as unreached", {1, 2, 3}, {{1, 2, -1.0}, {2, 3, 1.0}, {1, 3, 4.0}},
         {{1, 3}}, {{3, 1, 4.0}}},
        // Two finite costs whose sum overflows: the destination is reached at +inf.
        {"infinite distance is reached", {1, 2, 3}, {{1, 2, 1e308}, {2, 3, 1e308}}, {{1, 3}},
         {{2, 1, 1e308}, {3, 2, 1e308}}},
    };
    for (const Cas& c : cas) verifie(c.nom, entree(c.som, c.liens, c.paires), c.lignes);
}

// The mended faults: each case gives a different result when the fault is put back.
TEST(Dijkstra, MendedFaults) {
    const Cas cas[] = {
        // Zero distances: 2 is at 0.0 and must be chosen; otherwise nothing is found.
        {"zero-cost link from the origin", {1, 2, 3}, {{1, 2, 0.0}, {2, 3, 1.0}}, {{1, 3}},
         {{2, 1, 0.0}, {3, 2, 1.0}}},
        {"-0.0 counts as reached", {1, 2}, {{1, 2, -0.0}}, {{1, 2}}, {{2, 1, -0.0}}},
        // First distances: 2 starts at 1 (not at 3, the last parallel link), so it is settled
        // before the detour 1-3-2 of length 2.5 can replace it.
        {"first distance is the cheapest parallel link", {1, 2, 3},
         {{1, 2, 1.0}, {1, 2, 3.0}, {1, 3, 2.0}, {3, 2, 0.5}}, {{1, 2}}, {{2, 1, 1.0}}},
        // Parallel links to the predecessor: the cheapest one's cost is reported.
        {"cheapest parallel link is reported", {1, 2}, {{1, 2, 3.0}, {1, 2, 1.0}}, {{1, 2}},
         {{2, 1, 1.0}}},
        {"cheapest parallel link after relaxation", {1, 2, 3},
         {{1, 2, 1.0}, {2, 3, 4.0}, {3, 2, 2.0}}, {{1, 3}}, {{2, 1, 1.0}, {3, 2, 2.0}}},
        // Of equally cheap parallel links, the tail of the list is tried before the others.
        {"equal parallel links: the tail is tried second", {1, 2, 5, 6},
         {{5, 6, 7.0}, {1, 2, 0.0}, {1, 2, -0.0}}, {{1, 2}}, {{2, 1, -0.0}}},
        {"equal parallel links: the head is tried first", {1, 2, 5, 6},
         {{1, 2, 0.0}, {5, 6, 7.0}, {1, 2, -0.0}}, {{1, 2}}, {{2, 1, 0.0}}},
        {"equal parallel links: then from the second on", {1, 2, 5, 6},
         {{5, 6, 7.0}, {1, 2, -0.0}, {2, 1, 0.0}, {6, 5, 7.0}}, {{1, 2}}, {{2, 1, -0.0}}},
        // Costs that are not finite: the links are ignored, the path goes round them.
        {"non-finite costs are ignored", {1, 2, 3},
         {{1, 2, kNaN}, {1, 2, kInf}, {1, 2, -kInf}, {1, 3, 5.0}, {3, 2, 1.0}}, {{1, 2}},
         {{2, 3, 1.0}, {3, 1, 5.0}}},
        {"+inf and -inf do not meet", {1, 2, 3, 4},
         {{1, 2, -kInf}, {2, 3, kInf}, {1, 4, 1.0}, {4, 3, 1.0}}, {{1, 3}},
         {{3, 4, 1.0}, {4, 1, 1.0}}},
        // Repeated identifiers: every end is the first vertex 1, whatever the sorts did.
        {"repeated identifier binds to the first vertex", {1, 1, 2}, {{1, 2, 1.0}},
         {{2, 1}, {1, 2}}, {{1, 2, 1.0}, {2, 1, 1.0}}},
    };
    for (const Cas& c : cas) verifie(c.nom, entree(c.som, c.liens, c.paires), c.lignes);
}

// Ties between equal distances are decided by the vertex order, which the searches before leave.
const std::vector<Lien> kCroix = {{5, 3, 1.0}, {5, 2, 2.0}, {1, 2, 1.0},
                                  {1, 3, 1.0}, {2, 4, 1.0}, {3, 4, 1.0}};

TEST(Dijkstra, TiesFollowTheVertexOrder) {
    const Cas cas[] = {
        // 2 and 3 are both at 1 from 1; 2 comes first in the host's order and is settled first,
        // and 4 (at 2 through either) keeps 2 as its predecessor.
        {"host order decides", {1, 2, 3, 4}, {{1, 2, 1.0}, {1, 3, 1.0}, {2, 4, 1.0}, {3, 4, 1.0}},
         {{1, 4}}, {{2, 1, 1.0}, {4, 2, 1.0}}},
        {"host order decides, reversed", {1, 3, 2, 4},
         {{1, 2, 1.0}, {1, 3, 1.0}, {2, 4, 1.0}, {3, 4, 1.0}}, {{1, 4}}, {{3, 1, 1.0}, {4, 3, 1.0}}},
        // S=1, a=2, b=3, c=4: c is settled first, a drops to 3 level with b, and b, which the sort
        // before put ahead of a, is settled before a; d=5 at 4 through a or b takes b.
        {"latest sort decides before the host order", {1, 2, 3, 4, 5},
         {{1, 2, 5.0}, {1, 3, 3.0}, {1, 4, 1.0}, {4, 2, 2.0}, {2, 5, 1.0}, {3, 5, 1.0}},
         {{1, 5}}, {{3, 1, 3.0}, {5, 3, 1.0}}},
        // The search from 5 ends with 3 (at 1) ahead of 2 (at 2) in the vertex list; the next
        // search, from 1, finds 2 and 3 both at 1 and settles 3 first, so 4 is reached through 3.
        // Alone, the demand (1, 4) goes through 2.
        {"the previous demand decides", {1, 2, 3, 4, 5}, kCroix, {{5, 2}, {1, 4}},
         {{2, 5, 2.0}, {3, 1, 1.0}, {4, 3, 1.0}}},
        {"the same demand alone", {1, 2, 3, 4, 5}, kCroix, {{1, 4}}, {{2, 1, 1.0}, {4, 2, 1.0}}},
        // The host's order decides however the links would number the vertices: 4 comes first in
        // the array and the links reach 3 before 2 from it.
        {"host order listed backwards", {4, 3, 2, 1},
         {{1, 2, 1.0}, {1, 3, 1.0}, {2, 4, 1.0}, {3, 4, 1.0}}, {{1, 4}}, {{3, 1, 1.0}, {4, 3, 1.0}}},
        // The first demand leaves 3 at -3, below every vertex it did not reach, so in the second
        // demand 3 comes before 2 at equal distance and 4 is reached through 3.
        {"a distance below unreached carries over", {1, 2, 3, 4, 5, 6},
         {{1, 3, -3.0}, {1, 5, 1.0}, {6, 2, 1.0}, {6, 3, 1.0}, {2, 4, 1.0}, {3, 4, 1.0}},
         {{1, 5}, {6, 4}}, {{3, 6, 1.0}, {4, 3, 1.0}, {5, 1, 1.0}}},
        {"without it the host order decides", {1, 2, 3, 4, 5, 6},
         {{1, 3, -3.0}, {1, 5, 1.0}, {6, 2, 1.0}, {6, 3, 1.0}, {2, 4, 1.0}, {3, 4, 1.0}},
         {{6, 4}}, {{2, 6, 1.0}, {4, 2, 1.0}}},
        // Separate parts and a repeated identifier in a later part: every end binds to the first
        // vertex 2 in the host's order, whichever part is numbered first.
        {"repeated identifier across parts", {7, 2, 8, 2, 9},
         {{8, 9, 1.0}, {7, 2, 1.0}, {9, 2, 2.0}}, {{8, 7}}, {{2, 9, 2.0}, {7, 2, 1.0}, {9, 8, 1.0}}},
        // A zero cost: 3 arrives at distance 1 from below after 2 and 4 got there, so it comes
        // before 4 and is settled first, and 5 is reached through 3, not 4.
        {"zero cost inside a group of equal distances", {1, 2, 3, 4, 5},
         {{1, 2, 1.0}, {2, 3, 0.0}, {1, 4, 1.0}, {4, 5, 1.0}, {3, 5, 1.0}},
         {{1, 5}, {1, 5}}, {{2, 1, 1.0}, {3, 2, 0.0}, {5, 3, 1.0}}},
    };
    for (const Cas& c : cas) verifie(c.nom, entree(c.som, c.liens, c.paires), c.lignes);
}

TEST(Dijkstra, CountsAndEmptyArrays) {
    struct Compte {
        const char* nom;
        int nb_som, nb_are, nb_ar_sup;
        std::vector<Ligne> lignes;
    };
    const Compte cas[] = {
        {"all counts given", 4, 4, 1, {{2, 1, 1.0}, {3, 2, 1.0}, {4, 3, 2.0}}},
        {"no vertex", 0, 4, 1, {}},
        {"negative vertex count", -1, 4, 1, {}},
        {"one vertex", 1, 4, 1, {}},
        {"vertex 4 left out", 3, 4, 1, {}},
        {"no link", 4, 0, 1, {}},
        {"negative link count", 4, -2, 1, {}},
        {"last link left out", 4, 3, 1, {}},
        {"no demand", 4, 4, 0, {}},
        {"negative demand count", 4, 4, -1, {}},
    };
    for (const Compte& c : cas) {
        Entree e = entree(kQuatre, kLiensQuatre, {{1, 4}});
        e.nb_som = c.nb_som;
        e.nb_are = c.nb_are;
        e.nb_ar_sup = c.nb_ar_sup;
        verifie(c.nom, e, c.lignes);
    }
}

}  // namespace
