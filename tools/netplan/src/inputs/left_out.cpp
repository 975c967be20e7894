#include "inputs/left_out.h"

namespace netplan {

void note_left_out(Dropped& d, long long place) {
    ++d.count;
    if (d.first_lines.size() < kLeftOutPlacesShown) d.first_lines.push_back(static_cast<int>(place));
}

void keep_link(Input& in, bool ends_known, int a, int b, double cost, bool built, long long place) {
    if (!ends_known) return note_left_out(in.dropped_links, place);
    if (a == b) return note_left_out(in.self_links, place);
    (built ? in.built : in.candidates).add(a, b, cost);
}

}  // namespace netplan
