#include "geodesy/link_lines.h"

#include "geodesy/geodesic.h"

#include <algorithm>

namespace netplan {

namespace {

// A link that precedes its key's line in `links` is straight (a line first would own the key).
void drop_behind_straight(LinkLines& lines, const Links& links) {
    if (lines.empty()) return;
    for (int i = 0; i < links.size(); ++i) {
        auto it = lines.find(LinkKey(links.a[i], links.b[i], links.cost[i]));
        if (it != lines.end() && it->second.link > i) lines.erase(it);
    }
}

}  // namespace

void keep_first_lines(Input& in) {
    drop_behind_straight(in.built_lines, in.built);
    drop_behind_straight(in.candidate_lines, in.candidates);
    if (in.candidate_lines.empty()) return;
    for (int i = 0; i < in.built.size(); ++i) {
        auto it = in.candidate_lines.find(LinkKey(in.built.a[i], in.built.b[i], in.built.cost[i]));
        if (it != in.candidate_lines.end()) it->second.behind_built = true;
    }
}

LinkPaths::LinkPaths(const Input& in) : in_(in), at_(&own_) {
    own_.reserve(static_cast<size_t>(in.points.size()));
    for (int i = 0; i < in.points.size(); ++i) own_.emplace(in.points.id[i], i);
}

const LinkLine* LinkPaths::line(LinkSource s, int a, int b, double cost) const {
    if (in_.built_lines.empty() && in_.candidate_lines.empty()) return nullptr;
    const LinkKey k(a, b, cost);
    if (s != LinkSource::candidates) {
        auto it = in_.built_lines.find(k);
        if (it != in_.built_lines.end()) return &it->second;
        if (s == LinkSource::built) return nullptr;
    }
    auto it = in_.candidate_lines.find(k);
    if (it == in_.candidate_lines.end() || (s == LinkSource::network && it->second.behind_built)) return nullptr;
    return &it->second;
}

LonLatPath LinkPaths::path(LinkSource s, int a, int b, double cost) const {
    const Points& p = in_.points;
    const int i = at_->at(a), j = at_->at(b);
    LonLatPath out;
    const LinkLine* l = line(s, a, b, cost);
    const size_t inner = l ? l->lon.size() : 0;
    out.lon.reserve(inner + 2), out.lat.reserve(inner + 2);
    out.add(p.lon[i], p.lat[i]);
    if (l && l->from == a) {
        for (size_t v = 0; v < inner; ++v) out.add(l->lon[v], l->lat[v]);
    } else if (l) {
        for (size_t v = inner; v-- > 0;) out.add(l->lon[v], l->lat[v]);
    }
    out.add(p.lon[j], p.lat[j]);
    return out;
}

double path_length_m(const LonLatPath& p) {
    double m = 0.0;
    for (size_t v = 1; v < p.size(); ++v) m += geodesic_m(p.lon[v - 1], p.lat[v - 1], p.lon[v], p.lat[v]);
    return m;
}

double LinkPaths::length_m(LinkSource s, int a, int b, double cost) const {
    if (!line(s, a, b, cost)) {
        const Points& p = in_.points;
        const int i = at_->at(a), j = at_->at(b);
        return geodesic_m(p.lon[i], p.lat[i], p.lon[j], p.lat[j]);
    }
    return path_length_m(path(s, a, b, cost));
}

std::vector<double> LinkPaths::lengths_m(LinkSource s, const std::vector<int>& a, const std::vector<int>& b,
                                         const std::vector<double>& cost) const {
    std::vector<double> out;
    if (!in_.points.has_coordinates) return out;
    out.reserve(a.size());
    for (size_t k = 0; k < a.size(); ++k) out.push_back(length_m(s, a[k], b[k], cost[k]));
    return out;
}

}  // namespace netplan
