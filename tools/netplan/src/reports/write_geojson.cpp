#include "reports/write_geojson.h"

#include "inputs/antimeridian.h"
#include "inputs/link_lines.h"
#include "style/style.h"
#include "base/out_stream.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace netplan {

using nlohmann::json;

namespace {

json coordinates(const LonLatPath& p) {
    json c = json::array();
    for (size_t v = 0; v < p.size(); ++v) c.push_back({p.lon[v], p.lat[v]});
    return c;
}

class Geometry {
public:
    explicit Geometry(const MeasuredDesign& m) : p_(m.in.points), paths_(m.in, m.at) {}
    json point(int i) const {
        if (!p_.has_coordinates) return nullptr;
        return {{"type", "Point"}, {"coordinates", {p_.lon[i], p_.lat[i]}}};
    }
    // A LineString, or a MultiLineString of its parts when it crosses ±180°.
    json line(LinkSource s, int from, int to, double cost) const {
        if (!p_.has_coordinates) return nullptr;
        return line_json(paths_.path(s, from, to, cost));
    }
    static json line_json(const LonLatPath& p) {
        const std::vector<LonLatPath> parts = split_at_antimeridian(p);
        if (parts.size() <= 1) return {{"type", "LineString"}, {"coordinates", coordinates(parts.empty() ? p : parts[0])}};
        json c = json::array();
        for (const LonLatPath& part : parts) c.push_back(coordinates(part));
        return {{"type", "MultiLineString"}, {"coordinates", std::move(c)}};
    }
private:
    const Points& p_;
    LinkPaths paths_;
};

json feature(json geometry, json properties) {
    return {{"type", "Feature"}, {"geometry", std::move(geometry)}, {"properties", std::move(properties)}};
}

}  // namespace

void write_geojson(const std::filesystem::path& file, const MeasuredDesign& md) {
    const Input& in = md.in;
    const Design& d = md.design;
    const std::vector<bool>& on_loop = md.on_loop;
    const Points& p = in.points;
    const Geometry g(md);
    const MapStyle& style = map_style();
    // Each feature's layer by its one name, and by the older "stage" that readers of this file know.
    auto kind = [&](Layer l, json props) {
        const LayerName& n = style.of(l);
        props["layer"] = n.name, props["stage"] = n.stage;
        return props;
    };
    // The collection as one dump of it would write it, a feature at a time: {"features":[...],"type":...}.
    OutStream out(file);
    out << "{\"features\":[";
    bool first = true;
    std::string text;
    const auto emit = [&](const json& f) {
        text.clear();
        nlohmann::detail::serializer<json>(nlohmann::detail::output_adapter<char>(text), ' ').dump(f, false, false, 0);
        out << (first ? "" : ",") << text;
        first = false;
    };
    for (int i = 0; i < p.size(); ++i) {
        json props = kind(Layer::points, {{"id", p.id[i]},
                                          {"sup", p.sup[i]},
                                          {"taille", p.taille[i]},
                                          {"hub", p.sup[i] == 1},
                                          {"on_loop", static_cast<bool>(on_loop[i])}});
        if (!p.name_of(i).empty()) props["name"] = p.name_of(i);
        emit(feature(g.point(i), std::move(props)));
    }
    // length_m: the geodesic length in metres along the line, on every link when the points have coordinates.
    auto with_length = [](json props, const std::vector<double>& m, int i) {
        if (!m.empty()) props["length_m"] = std::round(m[i] * 1000.0) / 1000.0;
        return props;
    };
    // load: the volume of the demands routed over the link, after length_m.
    auto with_load = [](json props, std::span<const double> load, int i) {
        props["load"] = load[i];
        return props;
    };
    auto links = [&](const Links& l, LinkSource from, Layer layer, const std::vector<double>& m, std::span<const double> load) {
        for (int i = 0; i < l.size(); ++i)
            emit(feature(g.line(from, l.a[i], l.b[i], l.cost[i]),
                         with_load(with_length(kind(layer, {{"id1", l.a[i]}, {"id2", l.b[i]}, {"cost", l.cost[i]}}), m, i), load, i)));
    };
    const NetworkFailures& nf = md.failures;
    links(in.built, LinkSource::built, Layer::built, md.lengths_m.built, nf.built_load());
    links(d.tree, LinkSource::candidates, Layer::tree, md.lengths_m.tree, nf.tree_load());
    links(d.loops, LinkSource::candidates, Layer::loops, md.lengths_m.loops, nf.loops_load());
    const Routes& r = d.routes;
    const std::vector<double>& rm = md.lengths_m.routes;
    for (int i = 0; i < r.size(); ++i)
        emit(feature(g.line(LinkSource::network, r.predecessor[i], r.point[i], r.cost[i]),
                     with_load(with_length(kind(Layer::routes, {{"point", r.point[i]}, {"predecessor", r.predecessor[i]},
                                                   {"cost", r.cost[i]}}), rm, i), nf.route_load, i)));
    if (md.trenches && md.roads) {
        const RoadGraph& rg = md.roads->graph;
        const DugTrenches& t = *md.trenches;
        for (size_t k = 0; k < t.dug.piece.size(); ++k) {
            const uint32_t e = t.dug.piece[k];
            json ids = json::array();
            for (const auto& [a, b] : t.links_in[k]) ids.push_back({a, b});
            LonLatPath piece;
            piece.add(rg.lon[rg.from[e]], rg.lat[rg.from[e]]);
            piece.add(rg.lon[rg.to[e]], rg.lat[rg.to[e]]);
            const json line = Geometry::line_json(piece);  // cut at ±180° as the links are
            emit(feature(line, kind(Layer::trenches, {{"trench", e},
                                                      {"class", rg.classes[rg.cls[e]]},
                                                      {"length_m", std::round(rg.metres[e] * 1000.0) / 1000.0},
                                                      {"cost", rg.cost[e]},
                                                      {"links", t.dug.links[k]},
                                                      {"link_ids", std::move(ids)}})));
        }
    }
    out << "],\"type\":\"FeatureCollection\"}\n";
    out.close();
}

}  // namespace netplan
