#include "roads/road_lines.h"

#include "base/gdal_setup.h"
#include "gis/ogr_layers.h"
#include "inputs/input_error.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace netplan {

namespace {

bool is_line_type(OGRwkbGeometryType t) {
    t = wkbFlatten(t);
    return t == wkbLineString || t == wkbMultiLineString;
}

// The layer the roads are in: o.layer by name; OSM's "lines"; the only layer; or the only line layer.
OGRLayer* road_layer(GDALDataset& ds, const RoadOptions& o, bool osm) {
    std::string names;
    for (int i = 0; i < ds.GetLayerCount(); ++i) names += (i ? ", " : "") + std::string(ds.GetLayer(i)->GetName());
    if (!o.layer.empty()) {
        if (OGRLayer* l = ds.GetLayerByName(o.layer.c_str())) return l;
        throw InputError(o.file, 0, 0, "has no layer '" + o.layer + "' (its layers: " + names + ")");
    }
    if (osm) return ds.GetLayerByName("lines");
    if (ds.GetLayerCount() == 1) return ds.GetLayer(0);
    OGRLayer* found = nullptr;
    int lines = 0;
    for (int i = 0; i < ds.GetLayerCount(); ++i)
        if (is_line_type(ds.GetLayer(i)->GetGeomType())) found = ds.GetLayer(i), ++lines;
    if (lines == 1) return found;
    throw InputError(o.file, 0, 0, "holds " + std::to_string(ds.GetLayerCount()) + " layers (" + names +
                                       "): name the roads with --roads-layer");
}

// The layer's coordinates to WGS 84 longitude, latitude; none declared: lon and lat already.
std::unique_ptr<OGRCoordinateTransformation> to_wgs84(OGRLayer& l, const std::string& file) {
    const OGRSpatialReference* src = l.GetSpatialRef();
    if (!src) return nullptr;
    OGRSpatialReference from(*src), to;
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    to.importFromEPSG(4326);
    to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    if (from.IsSame(&to)) return nullptr;
    std::unique_ptr<OGRCoordinateTransformation> t(OGRCreateCoordinateTransformation(&from, &to));
    if (!t) throw InputError(file, 0, 0, "layer '" + std::string(l.GetName()) + "': its coordinate system cannot be "
                                         "transformed to WGS 84");
    return t;
}

class Reader {
public:
    Reader(const RoadOptions& o, const TrenchCosts& costs, RoadLines& out) : o_(o), costs_(costs), out_(out) {}

    // The class's position in out.classes, or -1 when it is not dug.
    int class_of(const std::string& c) {
        auto it = seen_.find(c);
        if (it != seen_.end()) return it->second;
        int at = -1;
        const std::optional<double> cost = costs_.of(c);
        const bool asked = o_.classes.empty() || std::find(o_.classes.begin(), o_.classes.end(), c) != o_.classes.end();
        if (cost && asked) {
            at = static_cast<int>(out_.classes.size());
            out_.classes.push_back(c);
            out_.cost_per_m.push_back(*cost);
        }
        return seen_[c] = at;
    }

    void left_out(const std::string& c) { ++dropped_[c]; }

    void add(const OGRLineString& line, long long fid, uint32_t cls, OGRCoordinateTransformation* t) {
        const int n = line.getNumPoints();
        if (n < 2) return;  // a single place is no road
        for (int v = 0; v < n; ++v) {
            double x = line.getX(v), y = line.getY(v);
            if (!std::isfinite(x) || !std::isfinite(y) || (t && !t->Transform(1, &x, &y)) || !(std::abs(x) <= 180) ||
                !(std::abs(y) <= 90)) {
                out_.lon.resize(out_.start.back()), out_.lat.resize(out_.start.back());
                throw InputError(out_.file, 0, 0, "layer '" + out_.layer + "', feature " + std::to_string(fid) +
                                                      ": vertex " + std::to_string(v + 1) +
                                                      " is not a place on the Earth (allowed: longitude -180 to 180, "
                                                      "latitude -90 to 90 in WGS 84 or the layer's coordinate system)");
            }
            out_.lon.push_back(x), out_.lat.push_back(y);
        }
        out_.start.push_back(out_.lon.size());
        out_.cls.push_back(cls);
        out_.fid.push_back(fid);
    }

    void finish() {
        for (const auto& [c, n] : dropped_) out_.left_out.emplace_back(c, n);
    }

private:
    const RoadOptions& o_;
    const TrenchCosts& costs_;
    RoadLines& out_;
    std::map<std::string, int> seen_;
    std::map<std::string, long long> dropped_;
};

}  // namespace

std::string RoadLines::place(size_t k) const {
    return file + ": layer '" + layer + "', feature " + std::to_string(fid[k]);
}

RoadLines read_road_lines(const RoadOptions& o, const TrenchCosts& costs, long long max_features) {
    for (const std::string& c : o.classes)
        if (!costs.of(c))
            throw InputError(o.file, 0, 0, "--road-classes names '" + c + "', which " + costs.source +
                                               " gives no trench cost (allowed: classes with a cost)");
    setup_gdal();
    GDALDatasetUniquePtr ds = open_vector(o.file);
    const bool osm = std::string(ds->GetDriver()->GetDescription()) == "OSM";
    OGRLayer* layer = road_layer(*ds, o, osm);
    RoadLines out;
    out.file = o.file;
    out.layer = layer->GetName();
    if (!is_line_type(layer->GetGeomType()) && layer->GetGeomType() != wkbUnknown)
        throw InputError(o.file, 0, 0, "layer '" + out.layer + "' holds " +
                                           OGRGeometryTypeToName(layer->GetGeomType()) +
                                           " geometries (allowed: lines, LineString or MultiLineString)");
    const int field = layer->GetLayerDefn()->GetFieldIndex(o.class_field.c_str());
    if (field < 0 && (osm || !costs.other)) {
        std::string names;
        for (int i = 0; i < layer->GetLayerDefn()->GetFieldCount(); ++i)
            names += (i ? ", " : "") + std::string(layer->GetLayerDefn()->GetFieldDefn(i)->GetNameRef());
        throw InputError(o.file, 0, 0, "layer '" + out.layer + "' has no attribute '" + o.class_field +
                                           "' for the road class (its attributes: " + names +
                                           "); name it with --road-class-field, or price every line with a "
                                           "class * in --trench-costs");
    }
    const std::unique_ptr<OGRCoordinateTransformation> t = to_wgs84(*layer, o.file);
    const long long declared = osm ? -1 : layer->GetFeatureCount(FALSE);
    if (declared > max_features)
        throw InputError(o.file, 0, 0, "layer '" + out.layer + "' holds " + std::to_string(declared) +
                                           " features (allowed: at most --max-features " +
                                           std::to_string(max_features) + ")");
    Reader r(o, costs, out);
    long long count = 0;
    auto take = [&](OGRFeature& f) {
        if (++count > max_features)
            throw InputError(o.file, 0, 0, "layer '" + out.layer + "' holds more than " +
                                               std::to_string(max_features) + " features (allowed: at most "
                                               "--max-features " + std::to_string(max_features) + ")");
        const bool set = field >= 0 && f.IsFieldSetAndNotNull(field);
        if (osm && !set) return;  // a way without a highway tag is no road
        const std::string c = set ? f.GetFieldAsString(field) : "";
        const int cls = r.class_of(c);
        if (cls < 0) return r.left_out(c);
        const OGRGeometry* g = f.GetGeometryRef();
        const long long fid = f.GetFID();
        if (!g || g->IsEmpty()) return;  // nothing to dig
        const OGRwkbGeometryType gt = wkbFlatten(g->getGeometryType());
        if (gt == wkbLineString) r.add(*g->toLineString(), fid, uint32_t(cls), t.get());
        else if (gt == wkbMultiLineString)
            for (const OGRLineString* part : *g->toMultiLineString()) r.add(*part, fid, uint32_t(cls), t.get());
        else
            throw InputError(o.file, 0, 0, "layer '" + out.layer + "', feature " + std::to_string(fid) + ": a " +
                                               OGRGeometryTypeToName(g->getGeometryType()) +
                                               " (allowed: LineString or MultiLineString)");
    };
    if (osm) {
        // The OSM driver gives every layer's features in the order of the file: the lines layer's
        // are taken, the others skipped.
        OGRLayer* from = nullptr;
        for (;;) {
            OGRFeatureUniquePtr f(ds->GetNextFeature(&from, nullptr, nullptr, nullptr));
            if (!f) break;
            if (from == layer) take(*f);
        }
    } else {
        layer->ResetReading();
        for (;;) {
            OGRFeatureUniquePtr f(layer->GetNextFeature());
            if (!f) break;
            take(*f);
        }
    }
    r.finish();
    return out;
}

}  // namespace netplan
