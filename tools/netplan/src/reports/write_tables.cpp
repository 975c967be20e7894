#include "reports/write_tables.h"

#include "base/link_lengths.h"
#include "base/numbers.h"
#include "base/write_file.h"

#include <charconv>
#include <optional>
#include <span>
#include <string>

namespace netplan {

namespace {

// `m`: the rows' lengths in metres, none without coordinates.
// `load`: per row, the volume of the demands routed over its link (see link_loads.h); none for
// rows that are not links of the designed network.
void write_rows(const std::filesystem::path& file, const char* header, const std::vector<int>& a,
                const std::vector<int>& b, const std::vector<double>& cost, const std::vector<double>& m,
                bool with_length, std::optional<std::span<const double>> load) {
    std::string text = std::string(header) + (with_length ? ",length_m" : "") + (load ? ",load\n" : "\n");
    for (size_t i = 0; i < a.size(); ++i) {
        text += std::to_string(a[i]) + "," + std::to_string(b[i]) + "," + format_cost(cost[i]);
        if (with_length) text.append(",").append(format_length_m(m[i]));
        if (load) text.append(",").append(format_cost((*load)[i]));
        text += "\n";
    }
    write_file(file, text);
}

}  // namespace

void write_failures_csv(const std::filesystem::path& file, const MeasuredDesign& m) {
    const NetworkFailures& f = m.failures;
    write_file(file, failures::failures_csv(f.analysis, f.view(m.in.points), f.columns.link_kind, f.group_names));
}

void write_tree_csv(const std::filesystem::path& file, const MeasuredDesign& m) {
    // Kruskal's rows, also when the design's tree is the improved one (whose rows, not these,
    // carry the loads then).
    if (m.spanning) {
        const Links& l = *m.spanning;
        write_rows(file, "id1,id2,cost", l.a, l.b, l.cost, m.spanning_m, m.in.points.has_coordinates, std::nullopt);
        return;
    }
    const Links& l = m.design.tree;
    write_rows(file, "id1,id2,cost", l.a, l.b, l.cost, m.lengths_m.tree, m.in.points.has_coordinates,
               m.failures.tree_load());
}

void write_steiner_tree_csv(const std::filesystem::path& file, const MeasuredDesign& m) {
    const Links& l = m.design.tree;
    write_rows(file, "id1,id2,cost", l.a, l.b, l.cost, m.lengths_m.tree, m.in.points.has_coordinates,
               m.failures.tree_load());
}

void write_loops_csv(const std::filesystem::path& file, const MeasuredDesign& m) {
    const Links& l = m.design.loops;
    write_rows(file, "id1,id2,cost", l.a, l.b, l.cost, m.lengths_m.loops, m.in.points.has_coordinates,
               m.failures.loops_load());
}

void write_routes_csv(const std::filesystem::path& file, const MeasuredDesign& m) {
    const Routes& r = m.design.routes;
    write_rows(file, "point,predecessor,cost", r.point, r.predecessor, r.cost, m.lengths_m.routes,
               m.in.points.has_coordinates, m.failures.route_load);
}

void write_demand_report_csv(const std::filesystem::path& file, const MeasuredDesign& m) {
    const Demands& demands = m.in.demands;
    const std::vector<DemandPath>& paths = m.paths;
    const failures::FailureAnalysis& f = m.failures.analysis;
    std::string text = "origin,destination,routed,distance,links,volume,survives_link_cut,survives_point_loss\n";
    for (int k = 0; k < demands.size(); ++k) {
        const DemandPath& p = paths[k];
        text += std::to_string(demands.origin[k]) + "," + std::to_string(demands.destination[k]) +
                (p.routed ? ",1," + format_cost(p.distance) + "," + std::to_string(p.links) : ",0,,") + "," +
                format_cost(demands.volume_of(k)) + (f.survives_link_cut[k] ? ",1" : ",0") +
                (f.survives_point_loss[k] ? ",1" : ",0") + "\n";
    }
    write_file(file, text);
}

}  // namespace netplan
