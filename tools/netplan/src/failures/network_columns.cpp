#include "failures/network_columns.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace netplan::failures {

NetworkView NetworkColumns::view() const {
    return {points->id, points->sup, points->taille, link_a, link_b, origin, destination,
            volume, route_start, route_links, group_start, group_links};
}

NetworkColumns network_columns(const Points& points, std::span<const LinkKind> kinds,
                               const Demands& demands) {
    const PointPositions at(points.id);
    // `row` names the row for the message: made only when it is refused.
    const auto position = [&](int id, auto row) {
        const int p = at.find(id);
        if (p < 0)
            throw std::invalid_argument(row() + ": point " + std::to_string(id) + " is not one of the points");
        return p;
    };
    NetworkColumns c;
    c.points = &points;
    size_t links = 0;
    for (const LinkKind& k : kinds) links += static_cast<size_t>(k.links->size());
    if (links > static_cast<size_t>(max_links)) throw std::length_error("more than 2^29 network links");
    c.link_a.reserve(links), c.link_b.reserve(links), c.link_kind.reserve(links);
    for (const LinkKind& k : kinds)
        for (int e = 0; e < k.links->size(); ++e) {
            const auto row = [&] { return k.name + " link " + std::to_string(e); };
            c.link_a.push_back(position(k.links->a[e], row));
            c.link_b.push_back(position(k.links->b[e], row));
            c.link_kind.push_back(k.name);
        }
    c.origin.reserve(demands.origin.size()), c.destination.reserve(demands.origin.size());
    for (int d = 0; d < demands.size(); ++d) {
        const auto row = [&] { return "demand " + std::to_string(d); };
        c.origin.push_back(position(demands.origin[d], row));
        c.destination.push_back(position(demands.destination[d], row));
    }
    return c;
}

}  // namespace netplan::failures
