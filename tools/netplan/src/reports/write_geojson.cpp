#include "reports/write_geojson.h"

#include "inputs/antimeridian.h"
#include "inputs/link_lines.h"
#include "reports/json_text.h"
#include "style/style.h"
#include "base/out_stream.h"

#include <cmath>

namespace netplan {

namespace {

using json_text::put;

// [[id1, id2], ...]: the links in a trench.
void put(std::string& s, const std::vector<std::pair<int, int>>& v) {
    s += '[';
    for (size_t j = 0; j < v.size(); ++j) {
        s += j ? ",[" : "[";
        json_text::put(s, v[j].first);
        s += ',';
        json_text::put(s, v[j].second);
        s += ']';
    }
    s += ']';
}

// One feature's text, as nlohmann::json's dump() writes a feature: every object's keys in byte
// order ("geometry", "properties", "type"; "coordinates", "type"), no spaces. The callers give the
// properties' keys in that order too.
class FeatureText {
public:
    explicit FeatureText(std::string& s) : s_(s) { s_ += "{\"geometry\":"; }
    void no_geometry() { s_ += "null"; }
    void point(double lon, double lat) {
        s_ += "{\"coordinates\":";
        position(lon, lat);
        s_ += ",\"type\":\"Point\"}";
    }
    // A LineString, or a MultiLineString of its parts when it crosses ±180°.
    void line(const LonLatPath& path) {
        s_ += "{\"coordinates\":";
        if (!crosses_antimeridian(path)) {
            positions(path);
            s_ += ",\"type\":\"LineString\"}";
            return;
        }
        const std::vector<LonLatPath> parts = split_at_antimeridian(path);
        if (parts.size() == 1) {
            positions(parts[0]);
            s_ += ",\"type\":\"LineString\"}";
            return;
        }
        s_ += '[';
        for (size_t k = 0; k < parts.size(); ++k) {
            if (k) s_ += ',';
            positions(parts[k]);
        }
        s_ += "],\"type\":\"MultiLineString\"}";
    }
    // A LineString of two places, as a trench's road piece is written.
    void segment(double lon0, double lat0, double lon1, double lat1) {
        s_ += "{\"coordinates\":[";
        position(lon0, lat0);
        s_ += ',';
        position(lon1, lat1);
        s_ += "],\"type\":\"LineString\"}";
    }
    void properties() { s_ += ",\"properties\":{"; }
    template <class V>
    FeatureText& operator()(std::string_view key, const V& v) {
        s_.append(first_ ? "\"" : ",\"").append(key).append("\":");
        first_ = false;
        put(s_, v);
        return *this;
    }
    void end() { s_ += "},\"type\":\"Feature\"}"; }
    std::string& text() { return s_; }

private:
    void position(double lon, double lat) {
        s_ += '[';
        put(s_, json_text::degrees(lon));
        s_ += ',';
        put(s_, json_text::degrees(lat));
        s_ += ']';
    }
    void positions(const LonLatPath& p) {
        s_ += '[';
        for (size_t v = 0; v < p.size(); ++v) {
            if (v) s_ += ',';
            position(p.lon[v], p.lat[v]);
        }
        s_ += ']';
    }
    std::string& s_;
    bool first_ = true;
};

double rounded_m(double m) { return std::round(m * 1000.0) / 1000.0; }

}  // namespace

void write_geojson(const std::filesystem::path& file, const MeasuredDesign& md) {
    const Input& in = md.in;
    const Design& d = md.design;
    const std::vector<bool>& on_loop = md.on_loop;
    const Points& p = in.points;
    const bool coords = p.has_coordinates;
    const LinkPaths paths(in, md.at);
    const MapStyle& style = map_style();
    // The collection as one dump of it would write it: {"features":[...],"type":"FeatureCollection"}.
    OutStream out(file);
    out << "{\"features\":[";
    std::string text;
    bool first = true;
    const auto start = [&]() -> FeatureText {
        text.clear();
        if (!first) text += ',';
        first = false;
        return FeatureText(text);
    };
    const auto emit = [&](FeatureText& f) {
        f.end();
        out << f.text();
    };
    // Each feature's layer by its one name, and by the older "stage" that readers of this file know.
    const auto layer = [&](Layer l) { return std::string_view(style.of(l).name); };
    const auto stage = [&](Layer l) { return std::string_view(style.of(l).stage); };

    for (int i = 0; i < p.size(); ++i) {
        FeatureText f = start();
        coords ? f.point(p.lon[i], p.lat[i]) : f.no_geometry();
        f.properties();
        f("hub", p.sup[i] == 1)("id", p.id[i])("layer", layer(Layer::points));
        if (!p.name_of(i).empty()) f("name", std::string_view(p.name_of(i)));
        f("on_loop", static_cast<bool>(on_loop[i]))("stage", stage(Layer::points))("sup", p.sup[i])("taille", p.taille[i]);
        emit(f);
    }
    // length_m: the geodesic length in metres along the line, on every link when the points have
    // coordinates; load: the volume of the demands routed over the link.
    const auto links = [&](const Links& l, LinkSource from, Layer kind, const std::vector<double>& m,
                           std::span<const double> load) {
        for (int i = 0; i < l.size(); ++i) {
            FeatureText f = start();
            coords ? f.line(paths.path(from, l.a[i], l.b[i], l.cost[i])) : f.no_geometry();
            f.properties();
            f("cost", l.cost[i])("id1", l.a[i])("id2", l.b[i])("layer", layer(kind));
            if (!m.empty()) f("length_m", rounded_m(m[i]));
            f("load", load[i])("stage", stage(kind));
            emit(f);
        }
    };
    const NetworkFailures& nf = md.failures;
    links(in.built, LinkSource::built, Layer::built, md.lengths_m.built, nf.built_load());
    links(d.tree, LinkSource::candidates, Layer::tree, md.lengths_m.tree, nf.tree_load());
    links(d.loops, LinkSource::candidates, Layer::loops, md.lengths_m.loops, nf.loops_load());
    const Routes& r = d.routes;
    const std::vector<double>& rm = md.lengths_m.routes;
    for (int i = 0; i < r.size(); ++i) {
        FeatureText f = start();
        coords ? f.line(paths.path(LinkSource::network, r.predecessor[i], r.point[i], r.cost[i])) : f.no_geometry();
        f.properties();
        f("cost", r.cost[i])("layer", layer(Layer::routes));
        if (!rm.empty()) f("length_m", rounded_m(rm[i]));
        f("load", nf.route_load[i])("point", r.point[i])("predecessor", r.predecessor[i])("stage", stage(Layer::routes));
        emit(f);
    }
    if (md.trenches && md.roads) {
        const RoadGraph& rg = md.roads->graph;
        const DugTrenches& t = *md.trenches;
        for (size_t k = 0; k < t.dug.piece.size(); ++k) {
            const uint32_t e = t.dug.piece[k];
            LonLatPath piece;
            piece.add(rg.lon[rg.from[e]], rg.lat[rg.from[e]]);
            piece.add(rg.lon[rg.to[e]], rg.lat[rg.to[e]]);
            FeatureText f = start();
            f.line(piece);  // cut at ±180° as the links are
            f.properties();
            f("class", std::string_view(rg.classes[rg.cls[e]]))("cost", rg.cost[e])("layer", layer(Layer::trenches));
            f("length_m", rounded_m(rg.metres[e]))("link_ids", t.links_in[k]);
            f("links", t.dug.links[k])("stage", stage(Layer::trenches))("trench", e);
            emit(f);
        }
    }
    out << "],\"type\":\"FeatureCollection\"}\n";
    out.close();
}

}  // namespace netplan
