// tree_path.h -- the path between two vertices of a rooted tree, walked up from both ends to
// their meeting vertex, up to a number of steps.
#pragma once

#include "steiner/rooted_tree.h"

#include <vector>

namespace netplan::steiner {

// The vertices of the path from a to b, a first and b last; empty when it has more than
// max_steps edges (or a, b are not on the tree).
std::vector<int> tree_path(const RootedTree& t, int a, int b, int max_steps);

}  // namespace netplan::steiner
