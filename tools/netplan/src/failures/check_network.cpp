#include "failures/network_view.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace netplan::failures {
namespace {

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument(what); }

std::string number_text(double v) {
    char buf[40];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string range(std::int64_t n) {
    return n == 0 ? "there are none" : "0 to " + std::to_string(n - 1);
}

void check_index(const char* row, std::int64_t at, const char* column, std::int64_t v, std::int64_t n,
                 const char* what) {
    if (v < 0 || v >= n)
        refuse(std::string(row) + " " + std::to_string(at) + ": " + column + " " + std::to_string(v) +
               " is not a " + what + " position (" + range(n) + ")");
}

}  // namespace

void check_network(const NetworkView& net) {
    const auto n = static_cast<std::int64_t>(net.id.size());
    const auto m = static_cast<std::int64_t>(net.link_a.size());
    const auto q = static_cast<std::int64_t>(net.origin.size());
    if (n > max_points) throw std::length_error("more than 2^29 points");
    if (m > max_links) throw std::length_error("more than 2^29 links");
    if (q > max_links) throw std::length_error("more than 2^29 demands");
    if (net.sup.size() != net.id.size() || net.taille.size() != net.id.size())
        refuse("points: id, sup and taille must have one entry per point");
    if (net.link_b.size() != net.link_a.size()) refuse("links: a and b must have one entry per link");
    if (net.destination.size() != net.origin.size())
        refuse("demands: origin and destination must have one entry per demand");
    if (!net.volume.empty() && net.volume.size() != net.origin.size())
        refuse("demands: volume must have one entry per demand, or none");
    for (std::int64_t i = 0; i < n; ++i) {
        if (net.sup[i] != 0 && net.sup[i] != 1)
            refuse("point " + std::to_string(i) + ": sup " + std::to_string(net.sup[i]) + " is not 0 or 1");
        if (net.taille[i] < 0)
            refuse("point " + std::to_string(i) + ": taille " + std::to_string(net.taille[i]) +
                   " is not a whole number of 0 or more");
    }
    for (std::int64_t e = 0; e < m; ++e) {
        check_index("link", e, "end", net.link_a[e], n, "point");
        check_index("link", e, "end", net.link_b[e], n, "point");
    }
    for (std::int64_t d = 0; d < q; ++d) {
        check_index("demand", d, "origin", net.origin[d], n, "point");
        check_index("demand", d, "destination", net.destination[d], n, "point");
        if (!net.volume.empty() && !(std::isfinite(net.volume[d]) && net.volume[d] >= 0))
            refuse("demand " + std::to_string(d) + ": volume " + number_text(net.volume[d]) +
                   " is not a finite number of 0 or more");
    }
    if (net.group_start.empty()) {
        if (!net.group_links.empty()) refuse("groups: group_links given without group_start");
    } else {
        const auto g = static_cast<std::int64_t>(net.group_start.size()) - 1;
        if (g > max_links || static_cast<std::int64_t>(net.group_links.size()) > max_links)
            throw std::length_error("more than 2^29 link groups or links in them");
        if (net.group_start[0] != 0) refuse("groups: group_start must begin at 0");
        for (std::int64_t k = 0; k < g; ++k)
            if (net.group_start[k + 1] < net.group_start[k])
                refuse("groups: group_start falls at group " + std::to_string(k));
        if (net.group_start[g] != static_cast<std::int64_t>(net.group_links.size()))
            refuse("groups: group_start must end at group_links' size");
        for (std::int64_t k = 0; k < g; ++k)
            for (std::int64_t i = net.group_start[k]; i < net.group_start[k + 1]; ++i)
                check_index("group", k, "link", net.group_links[i], m, "network link");
    }
    if (net.route_start.empty()) {
        if (!net.route_links.empty()) refuse("routes: route_links given without route_start");
        return;
    }
    if (static_cast<std::int64_t>(net.route_start.size()) != q + 1)
        refuse("routes: route_start must hold one offset per demand and one more");
    if (net.route_start[0] != 0) refuse("routes: route_start must begin at 0");
    for (std::int64_t d = 0; d < q; ++d)
        if (net.route_start[d + 1] < net.route_start[d])
            refuse("routes: route_start falls at demand " + std::to_string(d));
    if (net.route_start[q] != static_cast<std::int64_t>(net.route_links.size()))
        refuse("routes: route_start must end at route_links' size");
    for (std::int64_t d = 0; d < q; ++d)
        for (std::int64_t i = net.route_start[d]; i < net.route_start[d + 1]; ++i)
            check_index("route of demand", d, "link", net.route_links[i], m, "network link");
}

}  // namespace netplan::failures
