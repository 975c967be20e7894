#include "measures/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace netplan {
namespace {

constexpr int kPivots = 50, kSweeps = 15, kSecondNeighbours = 12, kNudges = 3;
constexpr double kGoldenAngle = 2.399963229728653, kMinGap = 0.4, kPartGap = 3.0;

// Adjacency in compressed rows: the neighbours of v are to[start[v] .. start[v + 1]).
struct Graph {
    std::vector<int> start, to;
    int degree(int v) const { return start[v + 1] - start[v]; }
};

Graph make_graph(int n, const std::vector<int>& a, const std::vector<int>& b) {
    Graph g;
    g.start.assign(n + 1, 0);
    const size_t m = std::min(a.size(), b.size());
    auto usable = [&](size_t k) { return a[k] != b[k] && a[k] >= 0 && b[k] >= 0 && a[k] < n && b[k] < n; };
    for (size_t k = 0; k < m; ++k)
        if (usable(k)) ++g.start[a[k] + 1], ++g.start[b[k] + 1];
    for (int v = 0; v < n; ++v) g.start[v + 1] += g.start[v];
    g.to.resize(g.start[n]);
    std::vector<int> fill(g.start.begin(), g.start.end() - 1);
    for (size_t k = 0; k < m; ++k)
        if (usable(k)) g.to[fill[a[k]]++] = b[k], g.to[fill[b[k]]++] = a[k];
    return g;
}

// Hop distances from `source` to every member of its part, written at the members' local ranks.
// `scratch` holds -1 for every point on entry and on exit.
void hops_from(const Graph& g, int source, const std::vector<int>& local, std::vector<int>& scratch,
               std::vector<int>& queue, int* out) {
    queue.assign(1, source);
    scratch[source] = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        const int v = queue[head];
        out[local[v]] = scratch[v];
        for (int k = g.start[v]; k < g.start[v + 1]; ++k)
            if (scratch[g.to[k]] < 0) scratch[g.to[k]] = scratch[v] + 1, queue.push_back(g.to[k]);
    }
    for (int v : queue) scratch[v] = -1;
}

// The leading eigenvector of the symmetric k x k matrix m, orthogonal to `away` when given
// (power iteration from a fixed start).
std::vector<double> leading(const std::vector<double>& m, int k, const std::vector<double>* away) {
    std::vector<double> v(k), w(k);
    for (int j = 0; j < k; ++j) v[j] = (j % 2 ? -1.0 : 1.0) * (1.0 + j);
    for (int it = 0; it < 300; ++it) {
        if (away) {
            double d = 0;
            for (int j = 0; j < k; ++j) d += v[j] * (*away)[j];
            for (int j = 0; j < k; ++j) v[j] -= d * (*away)[j];
        }
        double norm = 0;
        for (int j = 0; j < k; ++j) norm += v[j] * v[j];
        norm = std::sqrt(norm);
        if (norm < 1e-300) return std::vector<double>(k, 0.0);
        for (int j = 0; j < k; ++j) v[j] /= norm;
        for (int i = 0; i < k; ++i) {
            double s = 0;
            for (int j = 0; j < k; ++j) s += m[static_cast<size_t>(i) * k + j] * v[j];
            w[i] = s;
        }
        std::swap(v, w);
    }
    double norm = 0;
    for (double x : v) norm += x * x;
    norm = std::sqrt(norm);
    for (double& x : v) x = norm > 0 ? x / norm : 0;
    return v;
}

struct Term {
    int j;
    float d, w;  // target distance and weight
};

// One connected part: members in breadth-first order, local[v] its rank among them. Writes the
// part's coordinates at the members' ranks in x, y.
void layout_part(const Graph& g, const std::vector<int>& members, const std::vector<int>& local,
                 std::vector<int>& scratch, std::vector<int>& queue, std::vector<double>& x,
                 std::vector<double>& y) {
    const int s = static_cast<int>(members.size());
    x.assign(s, 0.0);
    y.assign(s, 0.0);
    if (s == 1) return;

    // Pivots by max-min distance, the best connected member first.
    const int k = std::min(s, kPivots);
    std::vector<int> pivots, hops(static_cast<size_t>(k) * s);
    std::vector<int> nearest(s, std::numeric_limits<int>::max());
    int next = 0;
    for (int r = 1; r < s; ++r)
        if (g.degree(members[r]) > g.degree(members[next])) next = r;
    for (int p = 0; p < k; ++p) {
        pivots.push_back(next);
        int* row = &hops[static_cast<size_t>(p) * s];
        hops_from(g, members[next], local, scratch, queue, row);
        next = 0;
        for (int r = 0; r < s; ++r) {
            nearest[r] = std::min(nearest[r], row[r]);
            if (nearest[r] > nearest[next]) next = r;
        }
    }

    // Pivot MDS: double-centred squared distances B (s x k), coordinates from the two leading
    // eigenvectors of B'B.
    std::vector<double> bm(static_cast<size_t>(s) * k), col(k, 0.0), rowm(s, 0.0);
    double grand = 0;
    for (int p = 0; p < k; ++p)
        for (int r = 0; r < s; ++r) {
            const double d2 = double(hops[static_cast<size_t>(p) * s + r]) * hops[static_cast<size_t>(p) * s + r];
            col[p] += d2 / s;
            rowm[r] += d2 / k;
            grand += d2 / (double(s) * k);
        }
    for (int r = 0; r < s; ++r)
        for (int p = 0; p < k; ++p) {
            const double d = hops[static_cast<size_t>(p) * s + r];
            bm[static_cast<size_t>(r) * k + p] = -0.5 * (d * d - rowm[r] - col[p] + grand);
        }
    std::vector<double> m(static_cast<size_t>(k) * k, 0.0);
    for (int r = 0; r < s; ++r) {
        const double* br = &bm[static_cast<size_t>(r) * k];
        for (int i = 0; i < k; ++i)
            for (int j = i; j < k; ++j) m[static_cast<size_t>(i) * k + j] += br[i] * br[j];
    }
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < i; ++j) m[static_cast<size_t>(i) * k + j] = m[static_cast<size_t>(j) * k + i];
    const std::vector<double> v1 = leading(m, k, nullptr), v2 = leading(m, k, &v1);
    for (int r = 0; r < s; ++r)
        for (int p = 0; p < k; ++p) {
            x[r] += bm[static_cast<size_t>(r) * k + p] * v1[p];
            y[r] += bm[static_cast<size_t>(r) * k + p] * v2[p];
        }

    // Scale to links of length 1 on average, and part coincident points along a spiral.
    double total = 0;
    int counted = 0;
    for (int r = 0; r < s; ++r)
        for (int e = g.start[members[r]]; e < g.start[members[r] + 1]; ++e) {
            const int q = local[g.to[e]];
            total += std::hypot(x[r] - x[q], y[r] - y[q]);
            ++counted;
        }
    const double scale = total > 1e-12 ? counted / total : 1.0;
    for (int r = 0; r < s; ++r) {
        x[r] = x[r] * scale + 0.05 * std::cos(r * kGoldenAngle);
        y[r] = y[r] * scale + 0.05 * std::sin(r * kGoldenAngle);
    }

    // Sparse stress: neighbours at 1, a few second neighbours at 2, pivots at their hop distance
    // (weighted by the share of points each pivot stands for).
    std::vector<int> tstart(s + 1, 0);
    std::vector<Term> terms;
    std::vector<int> seen(s, -1);
    const double pivot_weight = double(s) / k;
    for (int r = 0; r < s; ++r) {
        const int v = members[r];
        seen[r] = r;
        for (int e = g.start[v]; e < g.start[v + 1]; ++e) {
            const int q = local[g.to[e]];
            if (seen[q] != r) seen[q] = r, terms.push_back({q, 1.0f, 1.0f});
        }
        int second = 0;
        for (int e = g.start[v]; e < g.start[v + 1] && second < kSecondNeighbours; ++e)
            for (int f = g.start[g.to[e]]; f < g.start[g.to[e] + 1] && second < kSecondNeighbours; ++f) {
                const int q = local[g.to[f]];
                if (seen[q] != r) seen[q] = r, terms.push_back({q, 2.0f, 0.25f}), ++second;
            }
        tstart[r + 1] = static_cast<int>(terms.size());
    }
    for (int sweep = 0; sweep < kSweeps; ++sweep)
        for (int r = 0; r < s; ++r) {
            double sx = 0, sy = 0, sw = 0;
            auto pull = [&](int j, double d, double w) {
                double dx = x[r] - x[j], dy = y[r] - y[j];
                double len = std::sqrt(dx * dx + dy * dy);
                if (len < 1e-9) dx = std::cos(r * kGoldenAngle), dy = std::sin(r * kGoldenAngle), len = 1;
                sx += w * (x[j] + d * dx / len);
                sy += w * (y[j] + d * dy / len);
                sw += w;
            };
            for (int t = tstart[r]; t < tstart[r + 1]; ++t) pull(terms[t].j, terms[t].d, terms[t].w);
            for (int p = 0; p < k; ++p) {
                const int d = hops[static_cast<size_t>(p) * s + r];
                if (d > 2) pull(pivots[p], d, pivot_weight / (double(d) * d));
            }
            if (sw > 0) x[r] = sx / sw, y[r] = sy / sw;
        }
}

// Points closer than kMinGap are pushed apart, each by half the shortfall, a few passes over a
// grid of kMinGap cells.
void nudge_apart(std::vector<double>& x, std::vector<double>& y) {
    const int s = static_cast<int>(x.size());
    for (int pass = 0; pass < kNudges; ++pass) {
        std::unordered_map<int64_t, std::vector<int>> cells;
        auto cell = [](double v) { return static_cast<int64_t>(std::floor(v / kMinGap)); };
        auto key = [](int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xffffffff); };
        for (int r = 0; r < s; ++r) cells[key(cell(x[r]), cell(y[r]))].push_back(r);
        for (int r = 0; r < s; ++r) {
            const int64_t cx = cell(x[r]), cy = cell(y[r]);
            for (int64_t i = cx - 1; i <= cx + 1; ++i)
                for (int64_t j = cy - 1; j <= cy + 1; ++j) {
                    auto it = cells.find(key(i, j));
                    if (it == cells.end()) continue;
                    for (int q : it->second) {
                        if (q <= r) continue;
                        double dx = x[q] - x[r], dy = y[q] - y[r];
                        double len = std::hypot(dx, dy);
                        if (len >= kMinGap) continue;
                        if (len < 1e-9) dx = std::cos(q * kGoldenAngle), dy = std::sin(q * kGoldenAngle), len = 1e-9;
                        const double push = (kMinGap - len) / 2 / std::max(len, 1e-9);
                        const double ux = len > 1e-9 ? dx * push : dx * kMinGap / 2;
                        const double uy = len > 1e-9 ? dy * push : dy * kMinGap / 2;
                        x[q] += ux, y[q] += uy, x[r] -= ux, y[r] -= uy;
                    }
                }
        }
    }
}

}  // namespace

PlaneLayout stress_layout(int n, const std::vector<int>& a, const std::vector<int>& b) {
    PlaneLayout out;
    out.x.assign(std::max(n, 0), 0.0);
    out.y.assign(std::max(n, 0), 0.0);
    if (n <= 0) return out;
    const Graph g = make_graph(n, a, b);

    // Parts in order of their smallest point, members in breadth-first order.
    std::vector<int> part(n, -1), local(n, 0), scratch(n, -1), queue;
    std::vector<std::vector<int>> parts;
    for (int root = 0; root < n; ++root) {
        if (part[root] >= 0) continue;
        const int id = static_cast<int>(parts.size());
        parts.emplace_back(1, root);
        part[root] = id;
        std::vector<int>& mem = parts.back();
        for (size_t h = 0; h < mem.size(); ++h) {
            const int v = mem[h];
            local[v] = static_cast<int>(h);
            for (int e = g.start[v]; e < g.start[v + 1]; ++e)
                if (part[g.to[e]] < 0) part[g.to[e]] = id, mem.push_back(g.to[e]);
        }
    }

    // Each part laid out on its own, then packed in rows: largest first, a row as wide as the
    // square root of the total area (at least the widest part).
    struct Placed {
        std::vector<double> x, y;
        double w = 0, h = 0;
    };
    std::vector<Placed> laid(parts.size());
    double area = 0, widest = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
        Placed& l = laid[p];
        layout_part(g, parts[p], local, scratch, queue, l.x, l.y);
        if (parts[p].size() > 1) nudge_apart(l.x, l.y);
        const auto [x0, x1] = std::minmax_element(l.x.begin(), l.x.end());
        const auto [y0, y1] = std::minmax_element(l.y.begin(), l.y.end());
        const double mx = *x0, my = *y0;
        l.w = *x1 - mx, l.h = *y1 - my;
        for (double& v : l.x) v -= mx;
        for (double& v : l.y) v -= my;
        area += (l.w + kPartGap) * (l.h + kPartGap);
        widest = std::max(widest, l.w);
    }
    std::vector<size_t> order(parts.size());
    for (size_t p = 0; p < order.size(); ++p) order[p] = p;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t p, size_t q) { return parts[p].size() > parts[q].size(); });
    const double row_width = std::max(widest, std::sqrt(area));
    double cx = 0, cy = 0, row_h = 0;
    for (size_t p : order) {
        const Placed& l = laid[p];
        if (cx > 0 && cx + l.w > row_width) cx = 0, cy += row_h + kPartGap, row_h = 0;
        for (size_t r = 0; r < parts[p].size(); ++r) {
            out.x[parts[p][r]] = cx + l.x[r];
            out.y[parts[p][r]] = cy + l.y[r];
        }
        cx += l.w + kPartGap;
        row_h = std::max(row_h, l.h);
    }
    return out;
}

PlaneLayout network_layout(const Points& p, const std::unordered_map<int, int>& at, const Links& links) {
    if (p.has_coordinates) return {};
    std::vector<int> a, b;
    for (int e = 0; e < links.size(); ++e) {
        auto x = at.find(links.a[e]), y = at.find(links.b[e]);
        if (x != at.end() && y != at.end()) a.push_back(x->second), b.push_back(y->second);
    }
    return stress_layout(p.size(), a, b);
}

}  // namespace netplan
