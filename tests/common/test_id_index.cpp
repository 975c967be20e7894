// The identifier index answers as a scan from the first position would, whether built at once
// (direct table over dense identifiers, hash otherwise) or filled one identifier at a time.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "id_index.h"
#include "rng.h"

namespace {

// The first position of id in ids, -1 when absent.
int premiere(const std::vector<std::int32_t>& ids, std::int32_t id) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

// Every identifier of ids and its neighbours, the extremes and a few absent values, looked up.
void verifie(const std::vector<std::int32_t>& ids) {
    netstage::IdIndex en_bloc, un_a_un;
    en_bloc.build(ids.data(), ids.size());
    un_a_un.reset(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) un_a_un.insert_first(ids[i], static_cast<int>(i));
    std::vector<std::int32_t> questions = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
    for (std::int32_t id : ids) {
        questions.push_back(id);
        if (id > INT_MIN) questions.push_back(id - 1);
        if (id < INT_MAX) questions.push_back(id + 1);
    }
    std::map<std::int32_t, int> distincts;
    for (std::int32_t id : ids) distincts.emplace(id, 0);
    EXPECT_EQ(en_bloc.size(), distincts.size());
    for (std::int32_t q : questions) {
        EXPECT_EQ(en_bloc.find(q), premiere(ids, q)) << "identifier " << q;
        EXPECT_EQ(un_a_un.find(q), premiere(ids, q)) << "identifier " << q;
    }
}

TEST(IdIndex, BuiltAtOnceAnswersAsTheFirstOccurrence) {
    const std::vector<std::vector<std::int32_t>> cas = {
        {},
        {5},
        {3, 3, 3},
        {1, 2, 3, 4, 5},                  // dense: the direct table
        {10, -4, 7, 10, -4, 0},           // dense, negative, repeated
        {INT_MAX, INT_MIN},               // the widest span: the hash
        {INT_MAX, INT_MAX - 1, INT_MAX},  // dense at the top of the range
        {INT_MIN, INT_MIN + 2, INT_MIN},  // dense at the bottom
        {0, 1000000, 2},                  // sparse: the hash
    };
    for (const auto& ids : cas) verifie(ids);
}

TEST(IdIndex, RandomArraysOfEveryDensity) {
    netstage::test::Rng r(0x1d1d);
    for (int essai = 0; essai < 200; ++essai) {
        const int n = r.range(1, 300);
        const int etendue = r.range(0, 3) == 0 ? 1 << 30 : r.range(1, 3 * n + 100);
        const int base = r.range(-1000, 1000);
        std::vector<std::int32_t> ids;
        for (int i = 0; i < n; ++i) ids.push_back(base + r.range(0, etendue - 1));
        verifie(ids);
    }
}

}  // namespace
