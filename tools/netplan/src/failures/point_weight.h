// point_weight.h -- the points, hubs and taille of a set of points, added up on trees.
#pragma once

#include <cstdint>

namespace netplan::failures {

struct Weight {
    int points = 0, hubs = 0;
    std::int64_t taille = 0;
    Weight& operator+=(const Weight& o) {
        points += o.points, hubs += o.hubs, taille += o.taille;
        return *this;
    }
    Weight operator-(const Weight& o) const { return {points - o.points, hubs - o.hubs, taille - o.taille}; }
};

}  // namespace netplan::failures
