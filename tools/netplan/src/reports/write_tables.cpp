#include "reports/write_tables.h"

#include "base/out_stream.h"
#include "base/write_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>

namespace netplan {

namespace {

// One CSV row formatted in place: whole numbers, and doubles in the shortest text that reads back
// the same (format_cost's text; a length rounded to the millimetre first, as format_length_m).
class Row {
public:
    Row& id(int64_t v) { return put(std::to_chars(p_, end(), v).ptr); }
    Row& number(double v) { return put(std::to_chars(p_, end(), v).ptr); }
    Row& metres(double m) { return number(std::round(m * 1000.0) / 1000.0); }
    Row& text(std::string_view s) {
        p_ = std::copy(s.begin(), s.end(), p_);
        return *this;
    }
    Row& comma() { return text(","); }
    void end_to(OutStream& out) {
        *p_++ = '\n';
        out << std::string_view(buf_, static_cast<size_t>(p_ - buf_));
        p_ = buf_;
    }

private:
    Row& put(char* p) {
        p_ = p;
        return *this;
    }
    char* end() { return buf_ + sizeof buf_; }
    char buf_[256];  // the longest row: 4 doubles of at most 24 characters, 4 integers, 8 separators
    char* p_ = buf_;
};

// `m`: the rows' lengths in metres, none without coordinates.
// `load`: per row, the volume of the demands routed over its link (see link_loads.h); none for
// rows that are not links of the designed network.
void write_rows(const std::filesystem::path& file, const char* header, const std::vector<int>& a,
                const std::vector<int>& b, const std::vector<double>& cost, const std::vector<double>& m,
                bool with_length, std::optional<std::span<const double>> load) {
    OutStream out(file);
    out << header << (with_length ? ",length_m" : "") << (load ? ",load\n" : "\n");
    Row row;
    for (size_t i = 0; i < a.size(); ++i) {
        row.id(a[i]).comma().id(b[i]).comma().number(cost[i]);
        if (with_length) row.comma().metres(m[i]);
        if (load) row.comma().number((*load)[i]);
        row.end_to(out);
    }
    out.close();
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
    OutStream out(file);
    out << "origin,destination,routed,distance,links,volume,survives_link_cut,survives_point_loss\n";
    Row row;
    for (int k = 0; k < demands.size(); ++k) {
        const DemandPath& p = paths[k];
        row.id(demands.origin[k]).comma().id(demands.destination[k]);
        if (p.routed) row.text(",1,").number(p.distance).comma().id(p.links);
        else row.text(",0,,");
        row.comma().number(demands.volume_of(k)).text(f.survives_link_cut[k] ? ",1" : ",0");
        row.text(f.survives_point_loss[k] ? ",1" : ",0").end_to(out);
    }
    out.close();
}

}  // namespace netplan
