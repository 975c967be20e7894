#include "core/input_warnings.h"

#include <algorithm>
#include <charconv>

namespace netplan {

namespace {

constexpr size_t kPlacesShown = 5, kIdsShown = 5;

std::string shortest(double v) {
    char b[32];
    return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}

void left_out(std::vector<std::string>& w, const std::string& file, const char* what, const char* why,
              const Dropped& d, const std::string& unit) {
    if (d.count == 0) return;
    std::string lines;
    for (int l : d.first_lines) lines += (lines.empty() ? "" : ", ") + std::to_string(l);
    if (d.count > static_cast<int>(d.first_lines.size())) lines += ", ...";
    const char* s = d.count > 1 ? "s" : "";
    w.push_back(file + ": " + std::to_string(d.count) + " " + what + s + " left out, " + why + " (" +
                unit + s + " " + lines + ")");
}

// Points at one place: their positions in input order, groups in the order of their first point.
std::vector<std::vector<int>> coincident(const Points& p) {
    struct At {
        double lon, lat;
        int i;
    };
    // One array to sort: sorting indices instead would read lon and lat at random (3x slower).
    std::vector<At> at(static_cast<size_t>(p.size()));
    for (int i = 0; i < p.size(); ++i) at[i] = {p.lon[i], p.lat[i], i};
    std::sort(at.begin(), at.end(), [](const At& x, const At& y) {
        if (x.lon != y.lon) return x.lon < y.lon;
        if (x.lat != y.lat) return x.lat < y.lat;
        return x.i < y.i;
    });
    std::vector<std::vector<int>> groups;
    for (size_t a = 0, b = 0; a < at.size(); a = b) {
        b = a + 1;
        while (b < at.size() && at[b].lon == at[a].lon && at[b].lat == at[a].lat) ++b;
        if (b - a == 1) continue;
        groups.emplace_back();
        for (size_t k = a; k < b; ++k) groups.back().push_back(at[k].i);
    }
    std::sort(groups.begin(), groups.end(), [](const auto& x, const auto& y) { return x[0] < y[0]; });
    return groups;
}

void shared_places(std::vector<std::string>& w, const Points& p, const std::string& file) {
    if (!p.has_coordinates) return;
    const std::vector<std::vector<int>> groups = coincident(p);
    if (groups.empty()) return;
    size_t points = 0;
    for (const auto& g : groups) points += g.size();
    std::string shown;
    for (size_t k = 0; k < groups.size() && k < kPlacesShown; ++k) {
        const std::vector<int>& g = groups[k];
        std::string ids;
        for (size_t i = 0; i < g.size() && i < kIdsShown; ++i)
            ids += (i == 0 ? "" : i + 1 == g.size() ? " and " : ", ") + std::to_string(p.id[g[i]]);
        if (g.size() > kIdsShown) ids += " and " + std::to_string(g.size() - kIdsShown) + " more";
        shown += (k ? "; ids " : "ids ") + ids + " at (" + shortest(p.lon[g[0]]) + ", " + shortest(p.lat[g[0]]) + ")";
    }
    if (groups.size() > kPlacesShown) shown += "; and " + std::to_string(groups.size() - kPlacesShown) + " more places";
    w.push_back(file + ": " + std::to_string(points) + " points share their place (lon, lat) with another point, "
                "so links between them are 0 m long (" + shown + ")");
}

}  // namespace

std::vector<std::string> input_warnings(const Input& in, const InputPlaces& at) {
    std::vector<std::string> w = in.warnings;
    left_out(w, at.links, "link", "naming a point that is not in the points", in.dropped_links, at.unit);
    left_out(w, at.links, "link", "joining a point to itself", in.self_links, at.unit);
    left_out(w, at.demands, "demand", "naming a point that is not in the points", in.dropped_demands, at.unit);
    shared_places(w, in.points, at.points);
    return w;
}

}  // namespace netplan
