#include "reports/write_tables.h"

#include "geodesy/link_lengths.h"
#include "geodesy/link_lines.h"
#include "reports/write_file.h"

#include <charconv>
#include <string>

namespace netplan {

std::string format_cost(double v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

namespace {

void write_rows(const std::filesystem::path& file, const char* header, const std::vector<int>& a,
                const std::vector<int>& b, const std::vector<double>& cost, const Input* in, LinkSource from) {
    const bool with_length = in && in->points.has_coordinates;
    const std::vector<double> m = with_length ? LinkPaths(*in).lengths_m(from, a, b, cost) : std::vector<double>{};
    std::string text = std::string(header) + (with_length ? ",length_m" : "") + "\n";
    for (size_t i = 0; i < a.size(); ++i) {
        text += std::to_string(a[i]) + "," + std::to_string(b[i]) + "," + format_cost(cost[i]);
        if (with_length) text.append(",").append(format_length_m(m[i]));
        text += "\n";
    }
    write_file(file, text);
}

}  // namespace

void write_links_csv(const std::filesystem::path& file, const Links& l, const Input* in, LinkSource from) {
    write_rows(file, "id1,id2,cost", l.a, l.b, l.cost, in, from);
}

void write_routes_csv(const std::filesystem::path& file, const Routes& r, const Input* in) {
    write_rows(file, "point,predecessor,cost", r.point, r.predecessor, r.cost, in, LinkSource::network);
}

void write_demand_report_csv(const std::filesystem::path& file, const Demands& demands,
                             const std::vector<DemandPath>& paths) {
    std::string text = "origin,destination,routed,distance,links\n";
    for (int k = 0; k < demands.size(); ++k) {
        const DemandPath& p = paths[k];
        text += std::to_string(demands.origin[k]) + "," + std::to_string(demands.destination[k]) +
                (p.routed ? ",1," + format_cost(p.distance) + "," + std::to_string(p.links) : ",0,,") +
                "\n";
    }
    write_file(file, text);
}

}  // namespace netplan
