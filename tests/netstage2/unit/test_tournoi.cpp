// The tournament yields what a scan of every candidate would: the available one with the highest
// score (NaN below every number), of equal scores the largest key; for any number of candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "rng.h"
#include "tournoi.h"

namespace {

// The defaults describe a candidate that is not available, which matches a tournament just after
// reinitialise.
struct Feuille {
    bool disponible = false;
    double score = 0.0;
};

// Returns the key of the winner, not its index, and -1 when no candidate is available.
int par_balayage(const std::vector<Feuille>& f, const std::vector<int>& cles) {
    int best = -1;
    for (std::size_t k = 0; k < f.size(); ++k) {
        if (!f[k].disponible) continue;
        // When neither score ranks below the other they are equal, and the larger key wins: keys 2
        // and 5, both at 1.0, give 5.
        if (best < 0 || netstage2::rang_inferieur(f[best].score, f[k].score) ||
            (!netstage2::rang_inferieur(f[k].score, f[best].score) && cles[k] > cles[best]))
            best = static_cast<int>(k);
    }
    return best < 0 ? -1 : cles[best];
}

TEST(Tournoi, BestAvailableAsAScanWouldFindIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> scores = {0.0, -0.0, 1.0, 1.0, 2.5, -3.0, nan, inf, -inf};
    netstage::test::Rng r(0x70u);
    for (int n : {0, 1, 2, 3, 5, 7, 8, 9, 13, 64, 100}) {
        std::vector<int> cles(static_cast<std::size_t>(n));
        std::iota(cles.begin(), cles.end(), 0);
        // Shuffling keeps the keys distinct, so a tie has one winner, and stops them from simply
        // matching the indices.
        for (int i = n - 1; i > 0; --i) std::swap(cles[i], cles[r.range(0, i)]);
        netstage2::Tournoi t;
        t.reinitialise(cles);
        std::vector<Feuille> f(static_cast<std::size_t>(n));
        EXPECT_EQ(t.meilleur(), -1);
        // The test on n keeps r.range from being asked for an index among zero candidates.
        for (int pas = 0; n > 0 && pas < 40 * n; ++pas) {
            const int k = r.range(0, n - 1);
            f[k] = {r.range(0, 3) != 0, scores[r.range(0, static_cast<int>(scores.size()) - 1)]};
            // About one step in ten sets the leaf alone and then replays the tournament; the
            // others update through pose. Both routes must agree with the scan.
            if (r.range(0, 9) == 0) {
                t.pose_feuille(k, f[k].disponible, f[k].score);
                t.rejoue();
            } else {
                t.pose(k, f[k].disponible, f[k].score);
            }
            ASSERT_EQ(t.meilleur(), par_balayage(f, cles)) << n << " candidates, step " << pas;
        }
    }
}

}  // namespace
