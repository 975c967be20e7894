#include "inputs/left_out.h"

namespace netplan {

void note_left_out(Dropped& d, long long place) {
    ++d.count;
    if (d.first_lines.size() < kLeftOutPlacesShown) d.first_lines.push_back(static_cast<int>(place));
}

bool keep_link(Input& in, bool ends_known, int a, int b, double cost, bool built, long long place) {
    if (!ends_known) {
        note_left_out(in.dropped_links, place);
        return false;
    }
    if (a == b) {
        note_left_out(in.self_links, place);
        return false;
    }
    (built ? in.built : in.candidates).add(a, b, cost);
    return true;
}

}  // namespace netplan
