// plancher.h -- the floor for Kruskal's work, written as plainly as possible.
//
// The least a Kruskal over host arrays has to do: find each link's ends by identifier (a flat
// open-addressing hash, identifier and position side by side), sort the costs (a least-significant-
// digit radix sort, eight byte passes over (key, link) pairs), then accept links in that order with
// a union-find (path halving, no union by size). No input checks: it assumes what the benchmark
// graphs give (distinct identifiers, every vertex its own component, no NaN), and on them it writes
// the library's rows.
#ifndef NETSTAGE_BENCH_PLANCHER_H
#define NETSTAGE_BENCH_PLANCHER_H

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace netstage::bench {

inline void plancher_kruskal(const int* lis_som, int* res1, int* res2, double* respoi,
                             const int* som1, const int* som2, const double* poids, int nb_som,
                             int nb_are) {
    // Identifier -> position.
    std::size_t cap = 16;
    while (cap < 2 * static_cast<std::size_t>(nb_som)) cap <<= 1;
    const int shift = 64 - std::countr_zero(cap);
    struct Case {
        int id, pos;
    };
    std::vector<Case> table(cap, Case{0, -1});
    const auto home = [&](int id) {
        return static_cast<std::size_t>((std::uint64_t(std::uint32_t(id)) * 0x9E3779B97F4A7C15ull) >> shift);
    };
    for (int i = 0; i < nb_som; ++i) {
        std::size_t s = home(lis_som[i]);
        while (table[s].pos >= 0) s = (s + 1) & (cap - 1);
        table[s] = Case{lis_som[i], i};
    }
    const auto cherche = [&](int id) {
        for (std::size_t s = home(id);; s = (s + 1) & (cap - 1))
            if (table[s].pos < 0 || table[s].id == id) return table[s].pos;
    };

    // Links with both ends known: their ends, and (key, link) pairs to sort.
    struct Paire {
        std::uint64_t cle;
        std::uint32_t lien;
    };
    struct Bouts {
        int a, b;
    };
    std::vector<Bouts> bouts;
    std::vector<Paire> paires;
    bouts.reserve(nb_are);
    paires.reserve(nb_are);
    for (int i = 0; i < nb_are; ++i) {
        const int a = cherche(som1[i]), b = cherche(som2[i]);
        if (a < 0 || b < 0) continue;
        const std::uint64_t x = std::bit_cast<std::uint64_t>(poids[i]);
        const std::uint64_t cle = (x >> 63) ? ~x : x | (std::uint64_t{1} << 63);
        paires.push_back(Paire{cle, static_cast<std::uint32_t>(bouts.size())});
        bouts.push_back(Bouts{a, b});
    }
    std::vector<Paire> tampon(paires.size());
    for (int d = 0; d < 64; d += 8) {
        std::size_t debut[257] = {};
        for (const Paire& p : paires) ++debut[((p.cle >> d) & 0xFF) + 1];
        for (int k = 0; k < 256; ++k) debut[k + 1] += debut[k];
        for (const Paire& p : paires) tampon[debut[(p.cle >> d) & 0xFF]++] = p;
        paires.swap(tampon);
    }

    std::vector<int> parent(static_cast<std::size_t>(nb_som));
    for (int i = 0; i < nb_som; ++i) parent[i] = i;
    const auto racine = [&](int x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    int k = 0;
    for (const Paire& p : paires) {
        if (k == nb_som - 1) break;
        const Bouts& e = bouts[p.lien];
        const int ra = racine(e.a), rb = racine(e.b);
        if (ra == rb) continue;
        parent[rb] = ra;
        const std::uint64_t c = p.cle;
        res1[k] = lis_som[e.a];
        res2[k] = lis_som[e.b];
        respoi[k] = std::bit_cast<double>((c >> 63) ? c & ~(std::uint64_t{1} << 63) : ~c);
        ++k;
    }
}

}  // namespace netstage::bench

#endif  // NETSTAGE_BENCH_PLANCHER_H
