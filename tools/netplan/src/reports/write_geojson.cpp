/*
 * Turns the points and links of a design into one JSON feature collection held in memory, then
 * writes it in a single call. Points go by position, which also indexes on_loop, while links carry
 * identifiers that Geometry maps back to positions to find their coordinates. Without coordinates
 * the same features are made with null geometries.
 */
#include "reports/write_geojson.h"

#include "geodesy/link_lengths.h"
#include "reports/write_file.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <unordered_map>

namespace netplan {

using nlohmann::json;

namespace {

class Geometry {
public:
    // Keeps a reference, so the points must outlive this object. The map turns an identifier into
    // its position in the coordinate arrays.
    explicit Geometry(const Points& p) : p_(p) {
        for (int i = 0; i < p.size(); ++i) at_.emplace(p.id[i], i);
    }
    json point(int i) const {
        if (!p_.has_coordinates) return nullptr;
        return {{"type", "Point"}, {"coordinates", {p_.lon[i], p_.lat[i]}}};
    }
    // Takes identifiers, where point takes a position. With coordinates, an identifier the points
    // lack makes at throw std::out_of_range.
    json line(int from, int to) const {
        if (!p_.has_coordinates) return nullptr;
        const int a = at_.at(from), b = at_.at(to);
        return {{"type", "LineString"},
                {"coordinates", {{p_.lon[a], p_.lat[a]}, {p_.lon[b], p_.lat[b]}}}};
    }

private:
    const Points& p_;
    std::unordered_map<int, int> at_;
};

json feature(json geometry, json properties) {
    return {{"type", "Feature"}, {"geometry", std::move(geometry)}, {"properties", std::move(properties)}};
}

}  // namespace

void write_geojson(const std::filesystem::path& file, const Input& in, const Design& d,
                   const std::vector<bool>& on_loop) {
    const Points& p = in.points;
    const Geometry g(p);
    json features = json::array();
    for (int i = 0; i < p.size(); ++i) {
        json props = {{"stage", "point"},
                      {"id", p.id[i]},
                      {"sup", p.sup[i]},
                      {"taille", p.taille[i]},
                      {"hub", p.sup[i] == 1},
                      {"on_loop", static_cast<bool>(on_loop[i])}};
        if (!p.name_of(i).empty()) props["name"] = p.name_of(i);
        features.push_back(feature(g.point(i), std::move(props)));
    }
    // length_m: the geodesic length in metres, on every link when the points have coordinates.
    auto with_length = [](json props, const std::vector<double>& m, int i) {
        // Rounds to the millimetre: 12.34567 becomes 12346 / 1000 = 12.346.
        if (!m.empty()) props["length_m"] = std::round(m[i] * 1000.0) / 1000.0;
        return props;
    };
    auto links = [&](const Links& l, const char* stage) {
        const std::vector<double> m = lengths_m(p, l.a, l.b);
        for (int i = 0; i < l.size(); ++i)
            features.push_back(feature(g.line(l.a[i], l.b[i]),
                                       with_length({{"stage", stage}, {"id1", l.a[i]}, {"id2", l.b[i]},
                                                    {"cost", l.cost[i]}}, m, i)));
    };
    links(in.built, "built");
    links(d.tree, "tree");
    links(d.loops, "loop");
    const Routes& r = d.routes;
    // Measured from point to predecessor but drawn the other way; a geodesic has the same length
    // in both directions.
    const std::vector<double> rm = lengths_m(p, r.point, r.predecessor);
    for (int i = 0; i < r.size(); ++i)
        features.push_back(feature(g.line(r.predecessor[i], r.point[i]),
                                   with_length({{"stage", "route"}, {"point", r.point[i]},
                                                {"predecessor", r.predecessor[i]}, {"cost", r.cost[i]}}, rm, i)));
    // The text is built before the file is opened, so a failure in dump, such as a name that is
    // not UTF-8, leaves an earlier file as it was.
    write_file(file, json{{"type", "FeatureCollection"}, {"features", std::move(features)}}.dump() + "\n");
}

}  // namespace netplan
