#include "measures/measured_design.h"

#include "failures/link_loads.h"

#include <unordered_set>

namespace netplan {

FailureSummary failure_summary(const MeasuredDesign& m) {
    const NetworkFailures& nf = m.failures;
    const failures::FailureAnalysis& a = nf.analysis;
    const failures::NetworkColumns& c = nf.columns;
    const std::vector<int>& id = m.in.points.id;
    FailureSummary s;
    s.points = a.points, s.hubs = a.hubs, s.volume = a.volume;
    s.against_link_cut = a.against_link_cut, s.against_point_loss = a.against_point_loss;
    s.elements = static_cast<int>(nf.rows.size());
    for (size_t k = 0; k < nf.rows.size() && k < static_cast<size_t>(kWorstFailures); ++k) {
        const failures::FailureRow& r = nf.rows[k];
        FailureElement e;
        e.is_point = r.is_point;
        if (r.is_point) {
            e.kind = "point", e.point = id[r.at], e.impact = a.point_loss[r.at];
        } else {
            e.kind = c.link_kind[r.at], e.a = id[c.link_a[r.at]], e.b = id[c.link_b[r.at]];
            e.impact = a.link_cut[r.at];
        }
        s.worst.push_back(std::move(e));
    }
    for (int l : failures::busiest_links(nf.load, kBusiestLinks))
        s.busiest.push_back({c.link_kind[l], id[c.link_a[l]], id[c.link_b[l]], nf.load[l]});
    return s;
}

Summary summarize(const MeasuredDesign& m) {
    const Input& in = m.in;
    const Design& d = m.design;
    const LoopingTable& table = m.asked.table;
    Summary s;
    s.version = NETPLAN_VERSION;
    s.input_dir = m.asked.source;
    s.input_files = in.files;
    s.points = in.points.size();
    for (int sup : in.points.sup) s.hubs += sup == 1;
    for (int t : in.points.taille) s.large_points += t >= options_of(table).large_size;
    s.built = in.built.size();
    s.candidates = in.candidates.size();
    s.demands = in.demands.size();
    s.dropped_links = in.links_left_out();
    s.dropped_demands = in.dropped_demands.count;
    s.components = static_cast<int>(std::unordered_set<int>(d.labels.begin(), d.labels.end()).size());
    s.tree = d.tree.size();
    s.loops = d.loops.size();
    s.routes = d.routes.size();
    for (double c : m.routed.links.cost) s.routed_sum.add(c);
    s.routed_links = m.routed.size();
    for (double c : in.built.cost) s.existing_sum.add(c);
    for (double c : d.tree.cost) s.tree_sum.add(c);
    for (double c : d.loops.cost) s.loops_sum.add(c);
    s.built_cost = s.existing_sum.value();
    s.tree_cost = s.tree_sum.value();
    s.loops_cost = s.loops_sum.value();
    s.routed_cost = s.routed_sum.value();
    s.parts = network_parts(m.parts);
    for (const Subnetwork& n : subnetworks(in.points, m.at, d, in.built, m.on_loop))
        if (n.looped && n.points > kSubnetworkListed) s.subnetworks.push_back(n);
    s.coverage = coverage(in.points, m.on_loop, options_of(table).large_size);
    s.routed = count_demands(in.demands, m.paths);
    s.table = table;
    s.options = options_of(table);
    s.ms = d.ms;
    s.lengths_km = stage_lengths_km(in, m.lengths_m, m.routed);
    s.coverage_curve = coverage_curve(in.points, m.at, in.built, d.tree, d.loops);
    s.failures = failure_summary(m);
    return s;
}

}  // namespace netplan
