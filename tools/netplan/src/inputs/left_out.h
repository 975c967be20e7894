// left_out.h -- the link rows every reader leaves out of the input rather than refuse, by one rule
// for every format: a link with an end that is no point (as the libraries would drop it), and a
// link whose two ends are one point (an id1 equal to id2, or a line whose ends snap to one point),
// which no design can use. Each is counted with its place, for the warning.
#pragma once

#include "inputs/network.h"

namespace netplan {

constexpr size_t kLeftOutPlacesShown = 5;  // the first places kept in Dropped::first_lines

// Counts one row left out, at `place` (a line, or a feature id).
void note_left_out(Dropped& d, long long place);

// Adds the link a-b of the row at `place` to in.built or in.candidates and returns true, or leaves
// it out and returns false: in.dropped_links when an end is no point (`ends_known` false), else
// in.self_links when a == b.
bool keep_link(Input& in, bool ends_known, int a, int b, double cost, bool built, long long place);

}  // namespace netplan
