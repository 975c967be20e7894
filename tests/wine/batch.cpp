// batch.cpp -- random inputs for every entry point, drawn from the cross-platform generator.
#include "batch.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <netstage/netstage1.h>
#include <netstage/netstage2.h>
#include <netstage/netstage3.h>

#include "rng.h"

namespace {

using netstage::test::Rng;

void put_ints(std::string& out, const char* tag, const std::vector<int>& v) {
    out += tag;
    char buf[16];
    for (int x : v) {
        std::snprintf(buf, sizeof buf, " %d", x);
        out += buf;
    }
    out += '\n';
}

void put_doubles(std::string& out, const char* tag, const std::vector<double>& v) {
    out += tag;
    char buf[24];
    for (double x : v) {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        std::snprintf(buf, sizeof buf, " %016" PRIx64, bits);
        out += buf;
    }
    out += '\n';
}

// Identifiers from a small range, so that repeats, unknown ends and self-links are common.
std::vector<int> ids(Rng& rng, int n, int lo, int hi) {
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int& x : v) x = rng.range(lo, hi);
    return v;
}

// Costs with many exact ties, signed zeros, negatives and (when `wild`) non-finite values.
std::vector<double> costs(Rng& rng, int n, bool wild) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (double& x : v) {
        const int k = rng.range(0, 19);
        if (k == 0) x = -0.0;
        else if (k == 1) x = 0.0;
        else if (k == 2) x = -static_cast<double>(rng.range(1, 3));
        else if (k == 3) x = rng.unit() * 10.0;
        else if (wild && k == 4) x = rng.chance(1, 2) ? __builtin_nan("") : __builtin_inf();
        else x = static_cast<double>(rng.range(1, 6));
    }
    return v;
}

// Mostly the whole array; sometimes a shorter count, and now and then a negative one.
// Link ends: mostly identifiers of the vertex array, sometimes any value of [lo, hi].
std::vector<int> ends(Rng& rng, const std::vector<int>& som, int m, int lo, int hi) {
    std::vector<int> v(static_cast<std::size_t>(m));
    for (int& x : v)
        x = !som.empty() && rng.chance(4, 5) ? som[static_cast<std::size_t>(rng.range(0, static_cast<int>(som.size()) - 1))]
                                             : rng.range(lo, hi);
    return v;
}

int count(Rng& rng, int max) {
    if (rng.chance(1, 20)) return -rng.range(1, 3);
    return rng.chance(1, 5) ? rng.range(0, max) : max;
}

// Every output array holds the documented room for the sizes of the input arrays (the counts passed
// are no larger, and the room grows with each count) and two spare entries.
constexpr std::size_t kSpare = 2;
std::size_t rows(long long room) { return static_cast<std::size_t>(room) + kSpare; }

// Mostly small calls; one in eight four times larger (more rows, longer sorts and searches).
int scale(Rng& rng) { return rng.chance(1, 8) ? 4 : 1; }

void kruskal_case(const EntryCalls& c, Rng& rng, std::string& out) {
    const int s = scale(rng);
    const int n = rng.range(0, 14 * s), m = rng.range(0, 30 * s);
    std::vector<int> som = ids(rng, n, -2, 12 * s), per = ids(rng, n, -3, 20 * s);
    std::vector<int> s1 = ends(rng, som, m, -2, 14 * s), s2 = ends(rng, som, m, -2, 14 * s);
    std::vector<double> w = costs(rng, m, true);
    std::vector<int> r1(rows(netstage1_kruskal_room(n)), -77), r2(r1.size(), -88);
    std::vector<double> rw(r1.size(), -9.5);
    c.kruskal(som.data(), per.data(), r1.data(), r2.data(), rw.data(), s1.data(), s2.data(),
              w.data(), count(rng, n), count(rng, m));
    put_ints(out, "K res1", r1);
    put_ints(out, "K res2", r2);
    put_doubles(out, "K respoi", rw);

    std::vector<int> per2(som.size(), -5);
    c.prekruskal(som.data(), per2.data(), s1.data(), s2.data(), w.data(), n, count(rng, m));
    put_ints(out, "P lis_som", som);
    put_ints(out, "P lis_per", per2);
}

void bouclage_case(const EntryCalls& c, Rng& rng, std::string& out) {
    const int s = scale(rng);
    const int n = rng.range(0, 16 * s), md = rng.range(0, 20 * s);
    std::vector<int> som = ids(rng, n, -1, 14 * s);
    std::vector<int> sup = ids(rng, n, -1, 2), tail = ids(rng, n, 0, 4);
    if (rng.chance(1, 4))
        for (int& t : tail) t = 2147483647 - rng.range(0, 3);
    // Current links: mostly a random tree over the points, each point hung from one of the three
    // before it, so that branches hang off the loops that a few more links close; and some links
    // with any ends.
    std::vector<int> c1, c2;
    for (int i = 1; i < n; ++i) {
        if (rng.chance(1, 10)) continue;
        c1.push_back(som[static_cast<std::size_t>(rng.range(i > 3 ? i - 3 : 0, i - 1))]);
        c2.push_back(som[static_cast<std::size_t>(i)]);
    }
    for (int i = rng.range(0, 3 * s); i > 0; --i) {
        c1.push_back(ends(rng, som, 1, -1, 15 * s)[0]);
        c2.push_back(ends(rng, som, 1, -1, 15 * s)[0]);
    }
    const int mc = static_cast<int>(c1.size());
    std::vector<double> cw = costs(rng, mc, false);
    std::vector<int> d1 = ends(rng, som, md, -1, 15 * s), d2 = ends(rng, som, md, -1, 15 * s);
    // Now and then NaN and infinite weights: scores per unit of weight that are not finite.
    std::vector<double> dw = costs(rng, md, rng.chance(1, 4));
    std::vector<int> param(NETSTAGE2_PARAM_COUNT);
    for (int i = 0; i < NETSTAGE2_PARAM_COUNT; ++i) param[i] = rng.range(0, 2);
    // Each stop scenario on in one call of eight, so that most calls loop for a while.
    for (int i :
         {NETSTAGE2_STOP_POINTS, NETSTAGE2_STOP_SUP, NETSTAGE2_STOP_LARGE, NETSTAGE2_STOP_TAILLE})
        param[i] = rng.chance(1, 8) ? 1 : 2 * rng.range(0, 1);
    for (int i : {NETSTAGE2_STOP_POINTS_PCT, NETSTAGE2_STOP_SUP_PCT, NETSTAGE2_STOP_LARGE_PCT,
                  NETSTAGE2_STOP_TAILLE_PCT})
        param[i] = rng.range(0, 120);
    param[NETSTAGE2_LARGE_SIZE] = rng.range(0, 4);
    std::vector<int> o1(rows(netstage2_bouclage_room(md)), -77), o2(o1.size(), -88);
    std::vector<double> ow(o1.size(), -9.5);
    // Mostly the sizes of the arrays; in one call of four, counts drawn as for the other entry
    // points (smaller, zero or negative).
    const bool counts = rng.chance(1, 4);
    c.bouclage(som.data(), sup.data(), tail.data(), c1.data(), c2.data(), cw.data(), d1.data(),
               d2.data(), dw.data(), o1.data(), o2.data(), ow.data(), param.data(),
               counts ? count(rng, n) : n, counts ? count(rng, mc) : mc,
               counts ? count(rng, md) : md);
    put_ints(out, "B id1", o1);
    put_ints(out, "B id2", o2);
    put_doubles(out, "B poi", ow);
}

void dijkstra_case(const EntryCalls& c, Rng& rng, std::string& out) {
    const int s = scale(rng);
    const int n = rng.range(0, 14 * s), m = rng.range(0, 30 * s), d = rng.range(0, 6 * s);
    std::vector<int> som = ids(rng, n, -1, 12 * s);
    std::vector<int> a1 = ends(rng, som, m, -1, 13 * s), a2 = ends(rng, som, m, -1, 13 * s);
    std::vector<double> w = costs(rng, m, true);
    std::vector<int> p1 = ends(rng, som, d, -1, 13 * s), p2 = ends(rng, som, d, -1, 13 * s);
    std::vector<int> r1(rows(netstage3_dijkstra_room(n, m, d)), -77), r2(r1.size(), -88);
    std::vector<double> rw(r1.size(), -9.5);
    c.dijkstra(a1.data(), a2.data(), w.data(), som.data(), r1.data(), r2.data(), rw.data(),
               p1.data(), p2.data(), count(rng, n), count(rng, m), count(rng, d));
    put_ints(out, "D res1", r1);
    put_ints(out, "D res2", r2);
    put_doubles(out, "D respoi", rw);
}

}  // namespace

std::string run_batch(const EntryCalls& calls, int cases) {
    std::string out;
    // One generator per library, so that each library's inputs do not depend on the others.
    Rng rng1(20261222), rng2(20261223), rng3(20261224);
    for (int i = 0; i < cases; ++i) {
        char head[32];
        std::snprintf(head, sizeof head, "case %d\n", i);
        out += head;
        if (calls.kruskal && calls.prekruskal) kruskal_case(calls, rng1, out);
        if (calls.bouclage) bouclage_case(calls, rng2, out);
        if (calls.dijkstra) dijkstra_case(calls, rng3, out);
    }
    return out;
}
