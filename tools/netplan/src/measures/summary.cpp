#include "measures/measured_design.h"

#include <algorithm>
#include "failures/link_loads.h"

#include <unordered_set>

namespace netplan {
namespace {

TrenchSummary trench_summary(const DugTrenches& t) {
    TrenchSummary s;
    s.trenches = int(t.dug.piece.size());
    s.km = t.dug.km, s.cost = t.dug.cost;
    for (const Trenches::ByClass& c : t.dug.by_class)
        if (c.km > 0) s.by_class.push_back(c);
    s.links_km = t.dug.links_km, s.links_cost = t.dug.links_cost;
    s.sharing = t.dug.sharing();
    s.stub_km = t.stub_km, s.stub_cost = t.stub_cost;
    s.to_build_sum = t.to_build;
    s.bridges = int(t.cuts.bridges.size());
    s.points = t.points, s.points_secure = t.points_secure;
    s.hubs = t.hubs, s.hubs_secure = t.hubs_secure;
    return s;
}

}  // namespace
}  // namespace netplan

namespace netplan {

FailureSummary failure_summary(const MeasuredDesign& m) {
    const NetworkFailures& nf = m.failures;
    const failures::FailureAnalysis& a = nf.analysis;
    const failures::NetworkColumns& c = nf.columns;
    const std::vector<int>& id = m.in.points.id;
    FailureSummary s;
    s.points = a.points, s.hubs = a.hubs, s.volume = a.volume;
    s.against_link_cut = a.against_link_cut, s.against_point_loss = a.against_point_loss;
    s.by_trenches = a.by_groups;
    s.elements = static_cast<int>(nf.rows.size());
    for (size_t k = 0; k < nf.rows.size() && k < static_cast<size_t>(kWorstFailures); ++k) {
        const failures::FailureRow& r = nf.rows[k];
        FailureElement e;
        e.is_point = r.is_point;
        if (r.is_point) {
            e.kind = "point", e.point = id[r.at], e.impact = a.point_loss[r.at];
        } else if (!r.is_group) {
            e.kind = c.link_kind[r.at], e.a = id[c.link_a[r.at]], e.b = id[c.link_b[r.at]];
            e.impact = a.link_cut[r.at];
        } else if (const failures::GroupName& g = nf.group_names[r.at]; g.link >= 0) {
            e.kind = c.link_kind[g.link], e.a = id[c.link_a[g.link]], e.b = id[c.link_b[g.link]];
            e.impact = a.group_cut[r.at];
        } else {
            e.kind = "trench", e.trench = g.trench, e.trench_class = g.cls, e.length_m = g.length_m;
            e.impact = a.group_cut[r.at];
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
    // The tree's junctions (the last m.junctions points, size 0, no hub) count nowhere.
    Points sites = in.points;
    const int n = m.sites();
    for (auto* c : {&sites.id, &sites.sup, &sites.taille}) c->resize(n);
    if (sites.has_coordinates) sites.lon.resize(n), sites.lat.resize(n);
    if (!sites.name.empty()) sites.name.resize(n);
    s.version = NETPLAN_VERSION;
    s.input_dir = m.asked.source;
    s.input_files = in.files;
    s.points = sites.size();
    for (int sup : sites.sup) s.hubs += sup == 1;
    for (int t : sites.taille) s.large_points += t >= options_of(table).large_size;
    s.built = in.built.size();
    s.candidates = in.candidates.size();
    s.demands = in.demands.size();
    s.dropped_links = in.links_left_out();
    s.dropped_demands = in.dropped_demands.count;
    const auto sites_end = d.labels.begin() + std::min<size_t>(static_cast<size_t>(n), d.labels.size());
    s.components = static_cast<int>(std::unordered_set<int>(d.labels.begin(), sites_end).size());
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
    s.parts = network_parts(m.parts, n);
    for (const Subnetwork& k : subnetworks(in.points, m.at, d, in.built, m.on_loop, n))
        if (k.looped && k.points > kSubnetworkListed) s.subnetworks.push_back(k);
    s.coverage = coverage(sites, m.on_loop, options_of(table).large_size);
    s.routed = count_demands(in.demands, m.paths);
    s.table = table;
    s.options = options_of(table);
    s.ms = d.ms;
    s.lengths_km = stage_lengths_km(in, m.lengths_m, m.routed);
    s.coverage_curve = coverage_curve(in.points, m.at, in.built, d.tree, d.loops, 1001, n);
    if (m.trenches) s.trenches = trench_summary(*m.trenches);
    s.failures = failure_summary(m);
    return s;
}

}  // namespace netplan

namespace netplan {

CostSum to_build_sum(const Summary& s) {
    if (s.trenches) return s.trenches->to_build_sum;
    CostSum c = s.tree_sum;
    c.add(s.loops_sum);
    return c;
}

}  // namespace netplan
