#include "reports/write_tables.h"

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
                const std::vector<int>& b, const std::vector<double>& cost) {
    std::string text = std::string(header) + "\n";
    for (size_t i = 0; i < a.size(); ++i)
        text += std::to_string(a[i]) + "," + std::to_string(b[i]) + "," + format_cost(cost[i]) + "\n";
    write_file(file, text);
}

}  // namespace

void write_links_csv(const std::filesystem::path& file, const Links& l) {
    write_rows(file, "id1,id2,cost", l.a, l.b, l.cost);
}

void write_routes_csv(const std::filesystem::path& file, const Routes& r) {
    write_rows(file, "point,predecessor,cost", r.point, r.predecessor, r.cost);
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
