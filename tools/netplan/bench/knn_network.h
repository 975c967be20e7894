// knn_network.h -- a random geometric network for netplan's looping: n points uniform in the unit
// square, each point's k nearest others as candidate links (each pair once, cost = distance), no
// built link, one point in fifty a hub, taille uniform in 1 .. 20000, no demand.
#pragma once

#include "inputs/network.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace netplan::bench {

inline Input knn_network(int n, int k, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) x[i] = u(rng), y[i] = u(rng);
    // Points binned into a grid of about two per cell; the k nearest are looked for in growing
    // rings of cells until the ring's distance exceeds the k-th found.
    const int side = std::max(1, static_cast<int>(std::sqrt(n / 2.0)));
    auto cell = [&](double v) { return std::min(side - 1, static_cast<int>(v * side)); };
    std::vector<std::vector<int>> grid(static_cast<size_t>(side) * side);
    for (int i = 0; i < n; ++i) grid[cell(x[i]) * side + cell(y[i])].push_back(i);
    std::set<std::pair<int, int>> pairs;
    for (int i = 0; i < n; ++i) {
        const int cx = cell(x[i]), cy = cell(y[i]);
        std::vector<std::pair<double, int>> near;
        for (int r = 0; r <= side; ++r) {
            for (int gx = cx - r; gx <= cx + r; ++gx)
                for (int gy = cy - r; gy <= cy + r; ++gy) {
                    if (gx < 0 || gy < 0 || gx >= side || gy >= side) continue;
                    if (std::max(std::abs(gx - cx), std::abs(gy - cy)) != r) continue;
                    for (int j : grid[gx * side + gy])
                        if (j != i) near.push_back({std::hypot(x[i] - x[j], y[i] - y[j]), j});
                }
            if (static_cast<int>(near.size()) < k) continue;
            std::partial_sort(near.begin(), near.begin() + k, near.end());
            if (near[k - 1].first <= static_cast<double>(r) / side) break;  // no closer cell left
        }
        near.resize(std::min<size_t>(near.size(), k));
        for (auto [d, j] : near) pairs.insert({std::min(i, j), std::max(i, j)});
    }
    Input in;
    for (int i = 0; i < n; ++i) {
        in.points.id.push_back(i + 1);
        in.points.sup.push_back(i % 50 == 0);
        in.points.taille.push_back(1 + static_cast<int>(rng() % 20000));
    }
    for (auto [a, b] : pairs) in.candidates.add(a + 1, b + 1, std::hypot(x[a] - x[b], y[a] - y[b]));
    return in;
}

}  // namespace netplan::bench
