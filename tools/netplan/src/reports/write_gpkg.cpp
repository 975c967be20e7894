#include "reports/write_gpkg.h"

#include "inputs/link_lines.h"
#include "base/gdal_setup.h"
#include "style/style.h"
#include "reports/gpkg_rtree.h"
#include "reports/gpkg_styles.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <strings.h>
#include <unordered_map>

namespace netplan {

namespace {

// The file is written in one transaction. Each layer with geometry gets its spatial index, GDAL's
// R*Tree table with its triggers, while the layer is empty; the triggers are then set aside while
// the features go in, the tree is packed from the features' boxes at the end (gpkg_rtree.h) and
// the triggers are put back: the same GeoPackage, its index made without one insert per feature.
class Gpkg {
public:
    // A layer, with the boxes of its features when it has geometry.
    struct Table {
        OGRLayer* ogr;
        Boxes* boxes;
    };

    Gpkg(const std::filesystem::path& file, const OGRSpatialReference& crs) : file_(file.string()), crs_(crs) {
        GDALDriver* drv = GetGDALDriverManager()->GetDriverByName("GPKG");
        if (!drv) fail("GDAL has no GeoPackage driver");
        CPLErrorReset();
        ds_.reset(drv->Create(file_.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        if (!ds_) fail(CPLGetLastErrorMsg());
        db_ = static_cast<sqlite3*>(ds_->GetInternalHandle("SQLITE_HANDLE"));
        if (!db_) fail("no SQLite handle");
        if (ds_->StartTransaction() != OGRERR_NONE) fail(CPLGetLastErrorMsg());
    }

    Table layer(const char* name, OGRwkbGeometryType type,
                std::initializer_list<std::pair<const char*, OGRFieldType>> fields,
                std::initializer_list<const char*> booleans = {}) {
        const char* no_index[] = {"SPATIAL_INDEX=NO", nullptr};
        OGRLayer* l = ds_->CreateLayer(name, type == wkbNone ? nullptr : &crs_, type, const_cast<char**>(no_index));
        if (!l) fail(CPLGetLastErrorMsg());
        for (const auto& [n, t] : fields) {
            OGRFieldDefn f(n, t);
            for (const char* b : booleans)
                if (std::string(b) == n) f.SetSubType(OFSTBoolean);
            if (l->CreateField(&f) != OGRERR_NONE) fail(CPLGetLastErrorMsg());
        }
        if (type == wkbNone) return {l, nullptr};
        auto& ix = indexed_.emplace_back(std::make_unique<Index>());
        ix->rtree = std::string("rtree_") + name + "_" + l->GetGeometryColumn();
        CPLErrorReset();
        const std::string sql = "SELECT CreateSpatialIndex(" + literal(name) + ", " + literal(l->GetGeometryColumn()) + ")";
        if (OGRLayer* r = ds_->ExecuteSQL(sql.c_str(), nullptr, nullptr)) ds_->ReleaseResultSet(r);
        if (CPLGetLastErrorType() >= CE_Failure) fail(CPLGetLastErrorMsg());
        // Set aside the index's triggers (those named after its table).
        sqlite3_stmt* q = nullptr;
        const std::string select = "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = " + literal(name);
        if (sqlite3_prepare_v2(db_, select.c_str(), -1, &q, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db_));
        std::vector<std::string> names;
        while (sqlite3_step(q) == SQLITE_ROW) {
            const std::string trigger = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            if (trigger.rfind(ix->rtree + "_", 0) != 0) continue;
            names.push_back(trigger);
            ix->triggers.push_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
        }
        sqlite3_finalize(q);
        if (ix->triggers.empty()) fail("the spatial index of layer " + std::string(name) + " has no triggers");
        for (const std::string& t : names) exec("DROP TRIGGER " + identifier(t));
        return {l, &ix->boxes};
    }

    void add(const Table& t, OGRFeature& f) {
        if (t.ogr->CreateFeature(&f) != OGRERR_NONE) fail(CPLGetLastErrorMsg());
        const OGRGeometry* g = f.GetGeometryRef();
        if (!t.boxes || !g || g->IsEmpty()) return;
        OGREnvelope e;
        g->getEnvelope(&e);
        t.boxes->add(f.GetFID(), e.MinX, e.MaxX, e.MinY, e.MaxY);
    }
    // Packs each spatial index, puts its triggers back, commits and closes the file.
    void close() {
        for (const auto& ix : indexed_) {
            try {
                fill_rtree(db_, ix->rtree, ix->boxes);
            } catch (const std::runtime_error& e) {
                fail(e.what());
            }
            for (const std::string& t : ix->triggers) exec(t);
        }
        if (ds_->CommitTransaction() != OGRERR_NONE) fail(CPLGetLastErrorMsg());
        CPLErrorReset();
        ds_.reset();  // flushes and closes the file
        if (CPLGetLastErrorType() >= CE_Failure) fail(CPLGetLastErrorMsg());
    }
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error(file_ + ": cannot write the GeoPackage" + (why.empty() ? "" : " (GDAL: " + why + ")"));
    }

private:
    struct Index {
        std::string rtree;                  // the R*Tree table
        std::vector<std::string> triggers;  // their CREATE TRIGGER statements
        Boxes boxes;
    };
    static std::string literal(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
        return q + "'";
    }
    static std::string identifier(const std::string& s) {
        std::string q = "\"";
        for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    }
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string why = err ? err : "SQLite failed";
            sqlite3_free(err);
            fail(why);
        }
    }
    std::string file_;
    OGRSpatialReference crs_;  // a copy: CreateLayer takes it non-const
    GDALDatasetUniquePtr ds_;
    sqlite3* db_ = nullptr;     // the file's own connection, in GDAL's transaction
    std::vector<std::unique_ptr<Index>> indexed_;
};

OGRSpatialReference wgs84() {
    OGRSpatialReference s;
    s.importFromEPSG(4326);
    s.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return s;
}

// The coordinate system the choice names, in x/y (east, north) order.
OGRSpatialReference chosen_crs(const std::string& choice, const Input& in) {
    OGRSpatialReference s;
    if (choice == "input") {
        if (in.crs_wkt.empty() || s.importFromWkt(in.crs_wkt.c_str()) != OGRERR_NONE) return wgs84();
    } else if (const auto code = crs_epsg_code(choice); !code || s.importFromEPSG(*code) != OGRERR_NONE) {
        throw std::invalid_argument("--crs '" + choice + "' names no coordinate system");
    }
    s.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return s;
}

// Geometries in the chosen system, from the WGS 84 places and lines of the design.
class Places {
public:
    Places(const MeasuredDesign& m, const OGRSpatialReference& crs, const std::string& file)
        : p_(m.in.points), paths_(m.in, m.at), file_(file), at_(m.at) {
        const OGRSpatialReference from = wgs84();
        if (!from.IsSame(&crs)) {
            to_.reset(OGRCreateCoordinateTransformation(&from, &crs));
            if (!to_) throw std::runtime_error(file_ + ": cannot write the GeoPackage (WGS 84 cannot be "
                                               "transformed to the --crs coordinate system)");
        }
    }
    int at(int id) const { return at_.at(id); }
    void point(OGRFeature& f, int i) const {
        if (!p_.has_coordinates) return;
        OGRPoint pt(p_.lon[i], p_.lat[i]);
        transform(pt, p_.id[i]);
        f.SetGeometry(&pt);
    }
    // The link's line, from `from` to `to`, through the vertices of its input line.
    void line(OGRFeature& f, LinkSource s, int from, int to, double cost) const {
        if (p_.has_coordinates) put(f, paths_.path(s, from, to, cost), from);
    }
    // A line through `path` (a trench's road piece); `id` names the point its messages name.
    void along(OGRFeature& f, const LonLatPath& path, int id) const { put(f, path, id); }
    void straight(OGRFeature& f, int from, int to) const {
        if (!p_.has_coordinates) return;
        LonLatPath path;
        path.add(p_.lon[at(from)], p_.lat[at(from)]);
        path.add(p_.lon[at(to)], p_.lat[at(to)]);
        put(f, path, from);
    }
private:
    void put(OGRFeature& f, const LonLatPath& path, int from) const {
        OGRLineString l;
        l.setPoints(static_cast<int>(path.size()), path.lon.data(), path.lat.data());
        transform(l, from);
        f.SetGeometry(&l);
    }
    void transform(OGRGeometry& g, int id) const {
        if (to_ && g.transform(to_.get()) != OGRERR_NONE)
            throw std::runtime_error(file_ + ": cannot write the GeoPackage (the place of point " + std::to_string(id) +
                                     " or of its link cannot be expressed in the --crs coordinate system)");
    }
    const Points& p_;
    LinkPaths paths_;
    std::string file_;
    const std::unordered_map<int, int>& at_;
    std::unique_ptr<OGRCoordinateTransformation> to_;
};

double rounded_m(double m) { return std::round(m * 1000.0) / 1000.0; }

}  // namespace

std::optional<int> crs_epsg_code(const std::string& choice) {
    if (choice.size() < 6 || choice.size() > 14 || strncasecmp(choice.c_str(), "EPSG:", 5) != 0) return std::nullopt;
    int code = 0;
    const char* end = choice.data() + choice.size();
    const auto [p, ec] = std::from_chars(choice.data() + 5, end, code);
    if (ec != std::errc{} || p != end || code <= 0) return std::nullopt;
    return code;
}

std::optional<std::string> crs_problem(const std::string& choice) {
    if (choice == "input") return std::nullopt;
    const auto code = crs_epsg_code(choice);
    if (!code) return "'" + choice + "' is not input or EPSG:n (a whole EPSG code, e.g. EPSG:2154)";
    setup_gdal();
    OGRSpatialReference s;
    CPLPushErrorHandler(CPLQuietErrorHandler);
    const OGRErr e = s.importFromEPSG(*code);
    CPLPopErrorHandler();
    if (e != OGRERR_NONE) return "'" + choice + "' is not a coordinate system of the EPSG registry that PROJ holds";
    if (!s.IsGeographic() && !s.IsProjected())
        return "'" + choice + "' is not a horizontal coordinate system (allowed: a geographic or projected one)";
    return std::nullopt;
}

void write_gpkg(const std::filesystem::path& file, const MeasuredDesign& md, const std::string& crs) {
    const Input& in = md.in;
    const Design& d = md.design;
    const std::vector<bool>& on_loop = md.on_loop;
    const Points& p = in.points;
    setup_gdal();
    const OGRSpatialReference target = chosen_crs(crs, in);
    const Places places(md, target, file.string());
    const bool coords = p.has_coordinates;
    // SQLite's page cache in MB while the file is written (the same bytes; the default 2 MB makes a
    // large file's inserts and R-tree read pages back from the disk again and again).
    const CPLConfigOptionSetter cache("OGR_SQLITE_CACHE", "128", true);
    Gpkg g(file, target);
    const MapStyle& style = map_style();
    auto name = [&](Layer l) { return style.of(l).name; };

    const Gpkg::Table pts = g.layer(name(Layer::points), wkbPoint,
                            {{"id", OFTInteger}, {"sup", OFTInteger}, {"taille", OFTInteger}, {"hub", OFTInteger},
                             {"on_loop", OFTInteger}, {"name", OFTString}},
                            {"hub", "on_loop"});
    for (int i = 0; i < p.size(); ++i) {
        OGRFeature f(pts.ogr->GetLayerDefn());
        // By position, in the order the fields were made (a name is looked up field by field).
        f.SetField(0, p.id[i]);
        f.SetField(1, p.sup[i]);
        f.SetField(2, p.taille[i]);
        f.SetField(3, p.sup[i] == 1 ? 1 : 0);
        f.SetField(4, on_loop[i] ? 1 : 0);
        if (!p.name_of(i).empty()) f.SetField(5, p.name_of(i).c_str());
        places.point(f, i);
        g.add(pts, f);
    }

    auto link_layer = [&](const char* name, LinkSource from, const std::vector<int>& a, const std::vector<int>& b,
                          const std::vector<double>& cost, const std::vector<double>& m, const char* fa,
                          const char* fb, bool reversed, std::span<const double> load) {
        const Gpkg::Table l = coords ? g.layer(name, wkbLineString, {{fa, OFTInteger}, {fb, OFTInteger}, {"cost", OFTReal},
                                                             {"length_m", OFTReal}, {"load", OFTReal}})
                             : g.layer(name, wkbLineString, {{fa, OFTInteger}, {fb, OFTInteger}, {"cost", OFTReal},
                                                             {"load", OFTReal}});
        for (size_t i = 0; i < a.size(); ++i) {
            OGRFeature f(l.ogr->GetLayerDefn());
            f.SetField(0, a[i]);  // by position, as for the points
            f.SetField(1, b[i]);
            f.SetField(2, cost[i]);
            if (coords) f.SetField(3, rounded_m(m[i]));
            f.SetField(coords ? 4 : 3, load[i]);
            reversed ? places.line(f, from, b[i], a[i], cost[i]) : places.line(f, from, a[i], b[i], cost[i]);
            g.add(l, f);
        }
    };
    const RowLengths& m = md.lengths_m;
    link_layer(name(Layer::built), LinkSource::built, in.built.a, in.built.b, in.built.cost, m.built, "id1", "id2", false,
               md.failures.built_load());
    link_layer(name(Layer::tree), LinkSource::candidates, d.tree.a, d.tree.b, d.tree.cost, m.tree, "id1", "id2", false,
               md.failures.tree_load());
    link_layer(name(Layer::loops), LinkSource::candidates, d.loops.a, d.loops.b, d.loops.cost, m.loops, "id1", "id2", false,
               md.failures.loops_load());
    link_layer(name(Layer::routes), LinkSource::network, d.routes.point, d.routes.predecessor, d.routes.cost, m.routes,
               "point", "predecessor", true, md.failures.route_load);

    // A demand is unrouted when its ends are one point, or the network does not join them (as
    // the summary counts them).
    const Gpkg::Table un = g.layer(name(Layer::unrouted_demands), wkbLineString,
                           {{"origin", OFTInteger}, {"destination", OFTInteger}, {"reason", OFTString}});
    for (int k = 0; k < in.demands.size(); ++k) {
        const int o = in.demands.origin[k], t = in.demands.destination[k];
        const char* reason = o == t ? "same_point" : !md.paths[k].routed ? "no_path" : nullptr;
        if (!reason) continue;
        OGRFeature f(un.ogr->GetLayerDefn());
        f.SetField("origin", o);
        f.SetField("destination", t);
        f.SetField("reason", reason);
        places.straight(f, o, t);
        g.add(un, f);
    }

    // Along the roads: each trench dug, with the links in it.
    if (md.trenches && md.roads && coords) {
        const RoadGraph& rg = md.roads->graph;
        const DugTrenches& t = *md.trenches;
        const Gpkg::Table tl = g.layer(name(Layer::trenches), wkbLineString,
                               {{"trench", OFTInteger64}, {"class", OFTString}, {"length_m", OFTReal}, {"cost", OFTReal},
                                {"links", OFTInteger}, {"link_ids", OFTString}});
        for (size_t k = 0; k < t.dug.piece.size(); ++k) {
            const uint32_t e = t.dug.piece[k];
            OGRFeature f(tl.ogr->GetLayerDefn());
            std::string ids;
            for (const auto& [a, b] : t.links_in[k]) ids += (ids.empty() ? "" : " ") + std::to_string(a) + "-" + std::to_string(b);
            f.SetField("trench", static_cast<GIntBig>(e));
            f.SetField("class", rg.classes[rg.cls[e]].c_str());
            f.SetField("length_m", rounded_m(rg.metres[e]));
            f.SetField("cost", rg.cost[e]);
            f.SetField("links", static_cast<int>(t.dug.links[k]));
            f.SetField("link_ids", ids.c_str());
            LonLatPath path;
            path.add(rg.lon[rg.from[e]], rg.lat[rg.from[e]]);
            path.add(rg.lon[rg.to[e]], rg.lat[rg.to[e]]);
            places.along(f, path, t.links_in[k].empty() ? 0 : t.links_in[k][0].first);
            g.add(tl, f);
        }
    }

    // QGIS's layer_styles table: each layer's default style.
    const Gpkg::Table st = g.layer("layer_styles", wkbNone,
                           {{"f_table_catalog", OFTString}, {"f_table_schema", OFTString}, {"f_table_name", OFTString},
                            {"f_geometry_column", OFTString}, {"styleName", OFTString}, {"styleQML", OFTString},
                            {"styleSLD", OFTString}, {"useAsDefault", OFTInteger}, {"description", OFTString},
                            {"owner", OFTString}, {"ui", OFTString}, {"update_time", OFTDateTime}},
                           {"useAsDefault"});
    for (const LayerStyle& s : design_styles(md.trenches && coords)) {
        OGRFeature f(st.ogr->GetLayerDefn());
        f.SetField("f_table_catalog", "");
        f.SetField("f_table_schema", "");
        f.SetField("f_table_name", s.layer.c_str());
        f.SetField("f_geometry_column", "geom");
        f.SetField("styleName", s.layer.c_str());
        f.SetField("styleQML", s.qml.c_str());
        f.SetField("styleSLD", s.sld.c_str());
        f.SetField("useAsDefault", 1);
        f.SetField("description", "netplan: as design.svg draws it");
        f.SetField("owner", "");
        f.SetField("ui", "");
        f.SetField("update_time", 2000, 1, 1, 0, 0, 0, 100);
        g.add(st, f);
    }
    g.close();
}

}  // namespace netplan
