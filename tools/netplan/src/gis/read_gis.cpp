#include "gis/read_gis.h"

#include "inputs/link_lines.h"
#include "gis/ogr_fields.h"
#include "gis/ogr_layers.h"
#include "gis/snap_ends.h"
#include "inputs/input_error.h"
#include "inputs/left_out.h"
#include "inputs/rules.h"

#include <cpl_error.h>
#include <cpl_string.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>

namespace netplan {

namespace {

namespace fs = std::filesystem;

constexpr size_t kIgnoredShown = 8;

// The layer's coordinates to WGS 84 longitude, latitude (PROJ through GDAL). A layer without a
// coordinate system is taken as longitude/latitude already.
class ToWgs84 {
public:
    explicit ToWgs84(const GisLayer& l) {
        const OGRSpatialReference* src = l.layer->GetSpatialRef();
        declared_ = src != nullptr;
        if (!src) return;
        OGRSpatialReference from(*src), to;
        from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        to.importFromEPSG(4326);
        to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        if (from.IsSame(&to)) return;
        t_.reset(OGRCreateCoordinateTransformation(&from, &to));
        if (!t_)
            throw InputError(l.file, 0, 0, "layer '" + l.name() + "': its coordinate system cannot be "
                                           "transformed to WGS 84");
    }
    bool declared() const { return declared_; }
    // The declared system as WKT; "" when none.
    static std::string wkt_of(const GisLayer& l) {
        const OGRSpatialReference* src = l.layer->GetSpatialRef();
        if (!src) return "";
        char* text = nullptr;
        const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
        std::string wkt;
        if (src->exportToWkt(&text, options) == OGRERR_NONE && text) wkt = text;
        CPLFree(text);
        return wkt;
    }
    // False when the transformation fails for this place.
    bool apply(double& x, double& y) const { return !t_ || t_->Transform(1, &x, &y); }

private:
    bool declared_ = false;
    std::unique_ptr<OGRCoordinateTransformation> t_;
};

// A feature's place in degrees, checked: reprojected, then within the ranges of lon and lat.
void to_lon_lat(const FeatureFields& f, const ToWgs84& t, const char* what, double& x, double& y) {
    const double x0 = x, y0 = y;
    if (!t.apply(x, y) || !std::isfinite(x) || !std::isfinite(y))
        f.fail(std::string(what) + " (" + std::to_string(x0) + ", " + std::to_string(y0) +
               ") cannot be transformed to WGS 84");
    const char* hint = t.declared() ? "" : "; the layer declares no coordinate system, so WGS 84 degrees "
                                           "are expected (give it one, e.g. a .prj file)";
    if (auto why = rules::longitude(x))
        f.fail(std::string(what) + " longitude " + std::to_string(x) + " " + *why + " (allowed: " + rules::kLonAllowed + hint + ")");
    if (auto why = rules::latitude(y))
        f.fail(std::string(what) + " latitude " + std::to_string(y) + " " + *why + " (allowed: " + rules::kLatAllowed + hint + ")");
}

// GDAL's warnings while a feature is read, kept rather than printed: a value GDAL could not take
// whole (a Shapefile's '12abc' in a number field) is a fault of that feature.
class FeatureWarnings {
public:
    FeatureWarnings() { CPLPushErrorHandlerEx(keep, this); }
    ~FeatureWarnings() { CPLPopErrorHandler(); }
    FeatureWarnings(const FeatureWarnings&) = delete;
    FeatureWarnings& operator=(const FeatureWarnings&) = delete;
    std::string take() { return std::exchange(first_, std::string()); }

private:
    static void CPL_STDCALL keep(CPLErr level, CPLErrorNum, const char* msg) {
        auto* self = static_cast<FeatureWarnings*>(CPLGetErrorHandlerUserData());
        if (level == CE_Warning && self->first_.empty()) self->first_ = msg;
    }
    std::string first_;
};

// Calls f on every feature of the layer in turn (read from f's source); a feature GDAL fails to
// read stops the run rather than ending the layer early, and so does a layer of more than
// max_features features, before the one too many is kept.
template <class F>
void each_feature(const GisLayer& l, FeatureFields& fields, long long max_features, F f) {
    OGRLayer& source = fields.source();
    source.ResetReading();
    CPLErrorReset();
    long long n = 0;
    std::string error;
    {
        FeatureWarnings warnings;
        while (OGRFeatureUniquePtr feat{source.GetNextFeature()}) {
            fields.at(*feat);
            if (++n > max_features)
                throw InputError(l.file, 0, 0, "layer '" + l.name() + "' holds more than " +
                                                   std::to_string(max_features) + " features (allowed: at most "
                                                   "--max-features, " + std::to_string(max_features) +
                                                   " here; give a larger one for a larger design)");
            if (const std::string w = warnings.take(); !w.empty())
                fields.fail("cannot be read as stored (GDAL: " + w + "; allowed: values that their attribute's "
                            "type holds whole)");
            f(*feat);
        }
        if (CPLGetLastErrorType() >= CE_Failure) error = CPLGetLastErrorMsg();
    }
    // Memory that GDAL or SQLite ran out of is memory netplan ran out of: one message for both.
    if (CPLGetLastErrorNo() == CPLE_OutOfMemory || error.find("out of memory") != std::string::npos)
        throw std::bad_alloc();
    if (!error.empty())
        throw InputError(l.file, 0, 0, "layer '" + l.name() + "' cannot be read whole (GDAL: " + error + ")");
}

// One warning per layer for the attributes netplan does not read.
void warn_ignored(const GisLayer& l, const FeatureFields& f, Input& in) {
    const std::vector<std::string>& ig = f.ignored();
    if (ig.empty()) return;
    std::string names;
    for (size_t i = 0; i < ig.size() && i < kIgnoredShown; ++i) names += (i ? ", '" : "'") + ig[i] + "'";
    if (ig.size() > kIgnoredShown) names += ", ... (" + std::to_string(ig.size()) + " in all)";
    in.warnings.push_back(l.file + ": layer '" + l.name() + "': attribute" + (ig.size() > 1 ? "s " : " ") + names +
                          " ignored (netplan reads " + f.expected() + "; ? marks an optional one)");
}

const OGRPoint* point_of(const FeatureFields& f, const OGRGeometry* g) {
    if (!g || g->IsEmpty()) f.fail("has no geometry (allowed: a point)");
    const OGRwkbGeometryType t = wkbFlatten(g->getGeometryType());
    if (t == wkbPoint) return g->toPoint();
    if (t == wkbMultiPoint && g->toMultiPoint()->getNumGeometries() == 1)
        return g->toMultiPoint()->getGeometryRef(0);
    f.fail(std::string("has a ") + OGRGeometryTypeToName(g->getGeometryType()) + " geometry (allowed: a point)");
}

void read_points(const GisLayer& l, long long max_features, Input& in, rules::PointIds& ids) {
    using namespace rules;
    enum { ID, SUP, TAILLE, LON, LAT, NAME };  // the attributes, as kPoints
    Points& p = in.points;
    // An empty layer is refused as such, before its attributes (a GeoJSON file without features has none).
    l.layer->ResetReading();
    if (!OGRFeatureUniquePtr(l.layer->GetNextFeature()))
        throw InputError(l.file, 0, 0, "layer '" + l.name() + "': " + rules::kNoPoint);
    FeatureFields f(l, {{&kPoints[kId], true, true}, {&kPoints[kSup], true}, {&kPoints[kTaille], true},
                        {&kPoints[kLon], false}, {&kPoints[kLat], false}, {&kPoints[kName], false}});
    // Without an id attribute, a layer whose feature ids have a column of their own (a GeoPackage's,
    // such as the id of GeoJSON features copied by ogr2ogr) gives them as the ids.
    const std::string fid_column = l.layer->GetFIDColumn();
    warn_ignored(l, f, in);
    const bool geometry = l.layer->GetGeomType() != wkbNone;
    if (geometry) {  // the geometries give the places
        f.unread(LON);
        f.unread(LAT);
    }
    if (!geometry && f.has(LON) != f.has(LAT))
        throw InputError(l.file, 0, 0, "layer '" + l.name() + "': " + kLonLatTogether);
    p.has_coordinates = geometry || f.has(LON);
    const ToWgs84 t(l);
    in.crs_wkt = ToWgs84::wkt_of(l);
    each_feature(l, f, max_features, [&](OGRFeature& feat) {
        int id = 0;
        if (f.has(ID)) {
            id = f.whole(ID);
        } else if (feat.GetFID() < std::numeric_limits<int32_t>::min() || feat.GetFID() > std::numeric_limits<int32_t>::max()) {
            f.fail("has the feature id " + std::to_string(feat.GetFID()) + " (" + fid_column + "), which is the "
                   "point's id and is out of range (allowed: " + kIdAllowed + ")");
        } else {
            id = static_cast<int>(feat.GetFID());
        }
        if (auto first = ids.add(id, feat.GetFID())) {
            const std::string where = "in feature " + std::to_string(*first);
            if (f.has(ID)) f.check(ID, [&](const Value& v) { return repeated(v, where); });
            f.fail(repeated(Value::of_integer(id), where));
        }
        p.id.push_back(id);
        p.sup.push_back(f.whole(SUP));
        p.taille.push_back(f.whole(TAILLE));
        if (p.has_coordinates) {
            double x = 0, y = 0;
            if (geometry) {
                const OGRPoint* pt = point_of(f, feat.GetGeometryRef());
                x = pt->getX();
                y = pt->getY();
            } else {
                x = f.number(LON);
                y = f.number(LAT);
            }
            to_lon_lat(f, t, "the point", x, y);
            p.lon.push_back(x);
            p.lat.push_back(y);
        }
        if (f.has(NAME)) p.name.push_back(f.text(NAME));
    });
    if (p.size() == 0) throw InputError(l.file, 0, 0, "layer '" + l.name() + "': " + rules::kNoPoint);
}

// A link line as read: its ends snapped to points, and its vertices between them in WGS 84.
struct LinkGeometry {
    int a = 0, b = 0;
    std::vector<double> lon, lat;  // empty for a line of two vertices
};

// The ends of a line geometry, snapped to the nearest points within snap_m metres, and the
// vertices between them.
class LineEnds {
public:
    LineEnds(const GisLayer& l, const Points& p, double snap_m) : t_(l), p_(p), snap_m_(snap_m) {
        if (!p.has_coordinates)
            throw InputError(l.file, 0, 0, "layer '" + l.name() + "': links given as lines need points "
                                           "with coordinates (or give the ends as attributes id1, id2)");
        snapper_.emplace(p);
    }
    LinkGeometry ends(const FeatureFields& f, const OGRGeometry* g) const {
        if (!g || g->IsEmpty()) f.fail("has no geometry (allowed: a line, or the ends as attributes id1, id2)");
        const OGRLineString* line = nullptr;
        OGRLineString joined;
        const OGRwkbGeometryType t = wkbFlatten(g->getGeometryType());
        if (t == wkbLineString) line = g->toLineString();
        else if (t == wkbMultiLineString && g->toMultiLineString()->getNumGeometries() == 1)
            line = g->toMultiLineString()->getGeometryRef(0);
        else if (t == wkbMultiLineString && join_at_antimeridian(*g->toMultiLineString(), joined))
            line = &joined;
        else
            f.fail(std::string("has a ") + OGRGeometryTypeToName(g->getGeometryType()) +
                   " geometry (allowed: a line with one part, or parts that meet at ±180\xC2\xB0 of longitude, "
                   "as RFC 7946 cuts a line there)");
        const int n = line->getNumPoints();
        if (n < 2) f.fail("has a line of fewer than two vertices");
        LinkGeometry out{snap(f, line, 0, "first"), snap(f, line, n - 1, "last"), {}, {}};
        out.lon.reserve(n - 2), out.lat.reserve(n - 2);
        for (int v = 1; v + 1 < n; ++v) {
            double x = line->getX(v), y = line->getY(v);
            to_lon_lat(f, t_, ("the line's vertex " + std::to_string(v + 1)).c_str(), x, y);
            out.lon.push_back(x), out.lat.push_back(y);
        }
        return out;
    }

private:
    // Parts each ending at one of ±180° where the next starts at the other, at the same latitude:
    // one line again, the cuts' vertices kept (the outputs cut it at them again).
    static bool join_at_antimeridian(const OGRMultiLineString& m, OGRLineString& out) {
        const int parts = m.getNumGeometries();
        for (int k = 0; k < parts; ++k) {
            const OGRLineString* part = m.getGeometryRef(k);
            const int n = part->getNumPoints();
            if (n < 2) return false;
            if (k > 0) {
                const OGRLineString* prev = m.getGeometryRef(k - 1);
                const double x0 = prev->getX(prev->getNumPoints() - 1), y0 = prev->getY(prev->getNumPoints() - 1);
                if (std::fabs(x0) != 180.0 || part->getX(0) != -x0 || std::fabs(part->getY(0) - y0) > 1e-9) return false;
            }
            for (int v = 0; v < n; ++v) out.addPoint(part->getX(v), part->getY(v));
        }
        return true;
    }

    int snap(const FeatureFields& f, const OGRLineString* line, int v, const char* which) const {
        double x = line->getX(v), y = line->getY(v);
        to_lon_lat(f, t_, (std::string("the line's ") + which + " end").c_str(), x, y);
        const PointSnapper::Nearest n = snapper_->nearest(x, y);
        if (n.index < 0) f.fail("has a line end and there is no point to snap it to");
        if (!(n.metres <= snap_m_)) {
            char b[240];
            std::snprintf(b, sizeof b, "the line's %s end (%.6f, %.6f) is %.1f m from the nearest point "
                                       "(id %d), farther than --snap-m %g (allowed: an end within that "
                                       "distance of a point)", which, x, y, n.metres, p_.id[n.index], snap_m_);
            f.fail(b);
        }
        return p_.id[n.index];
    }
    const ToWgs84 t_;
    const Points& p_;
    double snap_m_;
    std::optional<PointSnapper> snapper_;
};

void read_links(const GisLayer& l, const rules::PointIds& ids, double snap_m, long long max_features, Input& in) {
    using namespace rules;
    enum { ID1, ID2, COST, BUILT };  // as kLinks
    FeatureFields f(l, {{&kLinks[kId1], false}, {&kLinks[kId2], false}, {&kLinks[kCost], true}, {&kLinks[kBuilt], true}});
    const bool by_ids = f.has(ID1) || f.has(ID2);
    if (by_ids && !(f.has(ID1) && f.has(ID2)))
        throw InputError(l.file, 0, 0, "layer '" + l.name() + "': " + kIdsTogether);
    if (!by_ids && l.layer->GetGeomType() == wkbNone)
        throw InputError(l.file, 0, 0, "layer '" + l.name() + "': missing attributes 'id1', 'id2' (allowed: "
                                       "the ends as attributes id1, id2, or line geometries)");
    warn_ignored(l, f, in);
    rules::CostTotal total;
    std::optional<LineEnds> lines;
    if (!by_ids) lines.emplace(l, in.points, snap_m);
    each_feature(l, f, max_features, [&](OGRFeature& feat) {
        int a = 0, b = 0;
        if (by_ids) {
            a = f.whole(ID1);
            b = f.whole(ID2);
        }
        const double cost = f.number(COST);
        f.check(COST, [&](const Value& v) { return total.add(cost, v); });
        const int built = f.whole(BUILT);
        LinkGeometry line;
        if (by_ids) line.a = a, line.b = b;
        else line = lines->ends(f, feat.GetGeometryRef());
        const int at = (built ? in.built : in.candidates).size();
        const bool ends_known = ids.contains(line.a) && ids.contains(line.b);
        // The first line of its key is kept; keep_first_lines drops the rest.
        if (keep_link(in, ends_known, line.a, line.b, cost, built, feat.GetFID()) && !line.lon.empty())
            (built ? in.built_lines : in.candidate_lines)
                .try_emplace(LinkKey(line.a, line.b, cost),
                             LinkLine{line.a, at, false, std::move(line.lon), std::move(line.lat)});
    });
    keep_first_lines(in);
}

void read_demands(const GisLayer& l, const rules::PointIds& ids, long long max_features, Input& in) {
    using namespace rules;
    FeatureFields f(l, {{&kDemands[kOrigin], true}, {&kDemands[kDestination], true}, {&kDemands[kVolume], false}});
    warn_ignored(l, f, in);
    VolumeTotal total;
    each_feature(l, f, max_features, [&](OGRFeature& feat) {
        const int o = f.whole(kOrigin), d = f.whole(kDestination);
        const double v = f.has(kVolume) ? f.number(kVolume) : 1.0;
        if (f.has(kVolume)) f.check(kVolume, [&](const Value& w) { return total.add(v, w); });
        if (!ids.contains(o) || !ids.contains(d)) {
            note_left_out(in.dropped_demands, feat.GetFID());
            return;
        }
        in.demands.origin.push_back(o);
        in.demands.destination.push_back(d);
        if (f.has(kVolume)) in.demands.volume.push_back(v);
    });
}

// The name of a file an input reads, as the summary lists it: its path in the input folder, or its
// name beside the input file.
std::string file_name(const std::string& input, const fs::path& file) {
    std::error_code ec;
    const fs::path base = fs::is_directory(input, ec) ? fs::absolute(input, ec) : fs::absolute(input, ec).parent_path();
    const fs::path rel = fs::absolute(file, ec).lexically_normal().lexically_relative(base.lexically_normal());
    return rel.empty() || *rel.begin() == ".." ? fs::path(file).filename().string() : rel.string();
}

}  // namespace

Input read_gis_input(const std::string& input, double snap_m, long long max_features) {
    const GisLayers g = open_gis_layers(input);
    Input in;
    // The digest of every file each layer's dataset reads: a Shapefile's .shp, .shx, .dbf, .prj, .cpg.
    for (const GisLayer* l : {&g.points, &g.links, &g.demands}) {
        if (!l->layer) continue;
        const CPLStringList files(l->dataset->GetFileList());
        for (int i = 0; i < files.size(); ++i) {
            const std::string name = file_name(input, files[i]);
            if (std::none_of(in.files.begin(), in.files.end(), [&](const InputFile& f) { return f.name == name; }))
                in.files.push_back({name, digest_file(files[i])});
        }
    }
    rules::PointIds ids;  // of the points layer, by feature id
    read_points(g.points, max_features, in, ids);
    in.has_links = g.links.layer != nullptr;
    if (g.links.layer) read_links(g.links, ids, snap_m, max_features, in);
    if (g.demands.layer) read_demands(g.demands, ids, max_features, in);
    return in;
}

}  // namespace netplan
