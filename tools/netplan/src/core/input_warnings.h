// input_warnings.h -- what a planner should know of an input that was read without a fault: the
// rows left out and points that share one place.
#pragma once

#include "inputs/network.h"

#include <string>
#include <vector>

namespace netplan {

// Where the warnings place their rows: "DIR/links.csv" with lines, or "INPUT (links)" with features.
struct InputPlaces {
    std::string points, links, demands;
    const char* unit = "line";  // what Dropped::first_lines counts: "line" or "feature"
};

// The reader's warnings, then one for each kind of row left out, then one for the points that
// share their longitude and latitude with another point (links between them are 0 m long), with
// the ids of the first few such places.
std::vector<std::string> input_warnings(const Input& in, const InputPlaces& at);

}  // namespace netplan
