// The four-vertex network through the shared object, as a host that links it sees it.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include <netstage/netstage3.h>

namespace {

TEST(SharedObject, FourVertexNetwork) {
    int a1[] = {1, 2, 1, 3}, a2[] = {2, 3, 3, 4}, som[] = {1, 2, 3, 4};
    double w[] = {1.0, 1.0, 5.0, 2.0};
    struct Cas {
        std::vector<int> p1, p2, r1, r2;
        std::vector<double> rw;
    };
    const Cas cas[] = {
        {{1}, {4}, {2, 3, 4}, {1, 2, 3}, {1.0, 1.0, 2.0}},
        {{1, 4}, {4, 1}, {1, 2, 2, 3, 3, 4}, {2, 1, 3, 2, 4, 3}, {1.0, 1.0, 1.0, 1.0, 2.0, 2.0}},
    };
    for (const Cas& c : cas) {
        const int nb_ar_sup = static_cast<int>(c.p1.size());
        // The documented room and one spare row, which must keep its sentinel.
        const auto n = static_cast<std::size_t>(netstage3_dijkstra_room(4, 4, nb_ar_sup)) + 1;
        std::vector<int> r1(n, -77), r2(n, -88), p1 = c.p1, p2 = c.p2;
        std::vector<double> rw(n, -9.5);
        Dijkstra(a1, a2, w, som, r1.data(), r2.data(), rw.data(), p1.data(), p2.data(), 4, 4,
                 nb_ar_sup);
        std::vector<int> e1 = c.r1, e2 = c.r2;
        std::vector<double> ew = c.rw;
        e1.resize(n, -77);
        e2.resize(n, -88);
        ew.resize(n, -9.5);
        EXPECT_EQ(r1, e1);
        EXPECT_EQ(r2, e2);
        EXPECT_EQ(rw, ew);
    }
}

}  // namespace
