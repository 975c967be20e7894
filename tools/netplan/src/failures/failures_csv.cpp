#include "failures/failures_csv.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <tuple>

namespace netplan::failures {

std::vector<FailureRow> failure_rows(const FailureAnalysis& f) {
    std::vector<FailureRow> rows;
    for (int e = 0; e < static_cast<int>(f.link_cut.size()); ++e)
        if (f.link_cut[e].cuts_anything()) rows.push_back({false, e});
    for (int v = 0; v < static_cast<int>(f.point_loss.size()); ++v)
        if (f.point_loss[v].cuts_anything()) rows.push_back({true, v});
    const auto of = [&](const FailureRow& r) -> const Impact& {
        return r.is_point ? f.point_loss[r.at] : f.link_cut[r.at];
    };
    std::sort(rows.begin(), rows.end(), [&](const FailureRow& x, const FailureRow& y) {
        const Impact &a = of(x), &b = of(y);
        return std::tuple(-a.volume, -a.demands, -a.taille, -a.points, x.is_point, x.at) <
               std::tuple(-b.volume, -b.demands, -b.taille, -b.points, y.is_point, y.at);
    });
    return rows;
}

std::string failures_csv(const FailureAnalysis& f, const NetworkView& net,
                         std::span<const std::string> link_kind) {
    if (!link_kind.empty() && link_kind.size() != f.link_cut.size())
        throw std::invalid_argument("failures.csv: link_kind must have one entry per link, or none");
    std::string out = "element,point,a,b,points_cut,hubs_cut,taille_cut,demands_cut,volume_cut\n";
    char buf[40];
    const auto put = [&](auto v) { out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr); };
    for (const FailureRow& r : failure_rows(f)) {
        const Impact& i = r.is_point ? f.point_loss[r.at] : f.link_cut[r.at];
        if (r.is_point) {
            out += "point,";
            put(net.id[r.at]);
            out += ",,";
        } else {
            out += link_kind.empty() ? std::string("link") : link_kind[r.at];
            out += ",,";
            put(net.id[net.link_a[r.at]]);
            out += ',';
            put(net.id[net.link_b[r.at]]);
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
