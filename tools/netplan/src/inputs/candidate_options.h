// candidate_options.h -- how candidate links are made from the points' coordinates.
#pragma once

#include <limits>

namespace netplan {

struct CandidateOptions {
    int neighbours = 6;                                      // each point's K nearest, besides Delaunay
    double max_km = std::numeric_limits<double>::infinity();  // no candidate longer than this
    double cost_fixed = 0.0, cost_per_km = 1.0;              // cost = fixed + per_km * length in km
    unsigned threads = 0;  // 0: every available core (fewer for few points); the links are the same for any
};

}  // namespace netplan
