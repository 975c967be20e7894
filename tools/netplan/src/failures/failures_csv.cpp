#include "failures/failures_csv.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <tuple>

namespace netplan::failures {
namespace {

std::string csv_field(const std::string& v) {
    if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
    std::string q = "\"";
    for (char c : v) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + '"';
}

}  // namespace

std::vector<FailureRow> failure_rows(const FailureAnalysis& f) {
    std::vector<FailureRow> rows;
    const std::vector<Impact>& cut = f.by_groups ? f.group_cut : f.link_cut;
    for (int e = 0; e < static_cast<int>(cut.size()); ++e)
        if (cut[e].cuts_anything()) rows.push_back({false, f.by_groups, e});
    for (int v = 0; v < static_cast<int>(f.point_loss.size()); ++v)
        if (f.point_loss[v].cuts_anything()) rows.push_back({true, false, v});
    const auto of = [&](const FailureRow& r) -> const Impact& {
        return r.is_point ? f.point_loss[r.at] : cut[r.at];
    };
    std::sort(rows.begin(), rows.end(), [&](const FailureRow& x, const FailureRow& y) {
        const Impact &a = of(x), &b = of(y);
        return std::tuple(-a.volume, -a.demands, -a.taille, -a.points, x.is_point, x.at) <
               std::tuple(-b.volume, -b.demands, -b.taille, -b.points, y.is_point, y.at);
    });
    return rows;
}

std::string failures_csv(const FailureAnalysis& f, const NetworkView& net,
                         std::span<const std::string> link_kind, std::span<const GroupName> group_name) {
    if (!link_kind.empty() && link_kind.size() != f.link_cut.size())
        throw std::invalid_argument("failures.csv: link_kind must have one entry per link, or none");
    if (f.by_groups && group_name.size() != f.group_cut.size())
        throw std::invalid_argument("failures.csv: group_name must have one entry per group");
    std::string out = f.by_groups ? "element,point,a,b,trench,class,length_m,points_cut,hubs_cut,taille_cut,demands_cut,volume_cut\n"
                                  : "element,point,a,b,points_cut,hubs_cut,taille_cut,demands_cut,volume_cut\n";
    char buf[40];
    const auto put = [&](auto v) { out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr); };
    const auto put_link = [&](int e) {
        out += link_kind.empty() ? std::string("link") : link_kind[e];
        out += ",,";
        put(net.id[net.link_a[e]]);
        out += ',';
        put(net.id[net.link_b[e]]);
    };
    const std::string no_trench = f.by_groups ? ",,," : "";
    for (const FailureRow& r : failure_rows(f)) {
        const Impact& i = r.is_point ? f.point_loss[r.at] : r.is_group ? f.group_cut[r.at] : f.link_cut[r.at];
        if (r.is_point) {
            out += "point,";
            put(net.id[r.at]);
            out += ",," + no_trench;
        } else if (!r.is_group) {
            put_link(r.at);
        } else if (const GroupName& g = group_name[r.at]; g.link >= 0) {
            put_link(g.link);
            out += no_trench;
        } else {
            out += "trench,,,," + csv_field(g.trench) + ',' + csv_field(g.cls) + ',' + csv_field(g.length_m);
        }
        for (const std::int64_t v : {std::int64_t{i.points}, std::int64_t{i.hubs}, i.taille, std::int64_t{i.demands}}) {
            out += ',';
            put(v);
        }
        out += ',';
        put(i.volume);
        out += '\n';
    }
    return out;
}

}  // namespace netplan::failures
