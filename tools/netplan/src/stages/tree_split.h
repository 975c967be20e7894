// tree_split.h -- the candidate links that Kruskal did not take into the tree.
#pragma once

#include "inputs/network.h"

namespace netplan {

// The candidates that are not tree links, in input order. A tree row repeats the identifiers,
// orientation and cost of the candidate it took; of identical candidates Kruskal takes the first
// (a later copy would join one label), so each tree row removes the first unused identical one.
// Linear: one hash entry per tree row, one lookup per candidate.
Links not_in_tree(const Links& candidates, const Links& tree);

}  // namespace netplan
