#include "reports/write_gpkg.h"

#include "common/union_find.h"
#include "geodesy/link_lengths.h"
#include "inputs/gis/gdal_setup.h"
#include "reports/gpkg_styles.h"

#include <cpl_error.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace netplan {

namespace {

class Gpkg {
public:
    explicit Gpkg(const std::filesystem::path& file) : file_(file.string()) {
        setup_gdal();
        GDALDriver* drv = GetGDALDriverManager()->GetDriverByName("GPKG");
        if (!drv) fail("GDAL has no GeoPackage driver");
        CPLErrorReset();
        ds_.reset(drv->Create(file_.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        if (!ds_) fail(CPLGetLastErrorMsg());
        wgs84_.importFromEPSG(4326);
        wgs84_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }

    OGRLayer* layer(const char* name, OGRwkbGeometryType type,
                    std::initializer_list<std::pair<const char*, OGRFieldType>> fields,
                    std::initializer_list<const char*> booleans = {}) {
        OGRLayer* l = ds_->CreateLayer(name, type == wkbNone ? nullptr : &wgs84_, type, nullptr);
        if (!l) fail(CPLGetLastErrorMsg());
        for (const auto& [n, t] : fields) {
            OGRFieldDefn f(n, t);
            for (const char* b : booleans)
                if (std::string(b) == n) f.SetSubType(OFSTBoolean);
            if (l->CreateField(&f) != OGRERR_NONE) fail(CPLGetLastErrorMsg());
        }
        return l;
    }

    void add(OGRLayer* l, OGRFeature& f) {
        if (l->CreateFeature(&f) != OGRERR_NONE) fail(CPLGetLastErrorMsg());
    }
    void begin() { ds_->StartTransaction(); }
    void commit() {
        if (ds_->CommitTransaction() != OGRERR_NONE) fail(CPLGetLastErrorMsg());
    }
    void close() {
        CPLErrorReset();
        ds_.reset();  // flushes and closes the file
        if (CPLGetLastErrorType() >= CE_Failure) fail(CPLGetLastErrorMsg());
    }
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error(file_ + ": cannot write the GeoPackage" + (why.empty() ? "" : " (GDAL: " + why + ")"));
    }

private:
    std::string file_;
    GDALDatasetUniquePtr ds_;
    OGRSpatialReference wgs84_;
};

class Places {
public:
    explicit Places(const Points& p) : p_(p) {
        for (int i = 0; i < p.size(); ++i) at_.emplace(p.id[i], i);
    }
    int at(int id) const { return at_.at(id); }
    void point(OGRFeature& f, int i) const {
        if (p_.has_coordinates) f.SetGeometry(std::make_unique<OGRPoint>(p_.lon[i], p_.lat[i]).get());
    }
    void line(OGRFeature& f, int from, int to) const {
        if (!p_.has_coordinates) return;
        OGRLineString l;
        l.addPoint(p_.lon[at(from)], p_.lat[at(from)]);
        l.addPoint(p_.lon[at(to)], p_.lat[at(to)]);
        f.SetGeometry(&l);
    }

private:
    const Points& p_;
    std::unordered_map<int, int> at_;
};

double rounded_m(double m) { return std::round(m * 1000.0) / 1000.0; }

}  // namespace

void write_gpkg(const std::filesystem::path& file, const Input& in, const Design& d,
                const std::vector<bool>& on_loop) {
    const Points& p = in.points;
    const Places places(p);
    const bool coords = p.has_coordinates;
    Gpkg g(file);

    OGRLayer* pts = g.layer("points", wkbPoint,
                            {{"id", OFTInteger}, {"sup", OFTInteger}, {"taille", OFTInteger}, {"hub", OFTInteger},
                             {"on_loop", OFTInteger}, {"name", OFTString}},
                            {"hub", "on_loop"});
    g.begin();
    for (int i = 0; i < p.size(); ++i) {
        OGRFeature f(pts->GetLayerDefn());
        f.SetField("id", p.id[i]);
        f.SetField("sup", p.sup[i]);
        f.SetField("taille", p.taille[i]);
        f.SetField("hub", p.sup[i] == 1 ? 1 : 0);
        f.SetField("on_loop", on_loop[i] ? 1 : 0);
        if (!p.name_of(i).empty()) f.SetField("name", p.name_of(i).c_str());
        places.point(f, i);
        g.add(pts, f);
    }
    g.commit();

    auto link_layer = [&](const char* name, const std::vector<int>& a, const std::vector<int>& b,
                          const std::vector<double>& cost, const char* fa, const char* fb, bool reversed) {
        OGRLayer* l = coords ? g.layer(name, wkbLineString, {{fa, OFTInteger}, {fb, OFTInteger}, {"cost", OFTReal},
                                                             {"length_m", OFTReal}})
                             : g.layer(name, wkbLineString, {{fa, OFTInteger}, {fb, OFTInteger}, {"cost", OFTReal}});
        const std::vector<double> m = lengths_m(p, a, b);
        g.begin();
        for (size_t i = 0; i < a.size(); ++i) {
            OGRFeature f(l->GetLayerDefn());
            f.SetField(fa, a[i]);
            f.SetField(fb, b[i]);
            f.SetField("cost", cost[i]);
            if (coords) f.SetField("length_m", rounded_m(m[i]));
            reversed ? places.line(f, b[i], a[i]) : places.line(f, a[i], b[i]);
            g.add(l, f);
        }
        g.commit();
    };
    link_layer("built", in.built.a, in.built.b, in.built.cost, "id1", "id2", false);
    link_layer("tree", d.tree.a, d.tree.b, d.tree.cost, "id1", "id2", false);
    link_layer("loops", d.loops.a, d.loops.b, d.loops.cost, "id1", "id2", false);
    link_layer("routes", d.routes.point, d.routes.predecessor, d.routes.cost, "point", "predecessor", true);

    // A demand is unrouted when its ends are one point, or the network does not join them (as
    // the summary counts them).
    netstage::UnionFind parts(p.size());
    for (int l = 0; l < d.network.size(); ++l) parts.unite(places.at(d.network.a[l]), places.at(d.network.b[l]));
    OGRLayer* un = g.layer("unrouted_demands", wkbLineString,
                           {{"origin", OFTInteger}, {"destination", OFTInteger}, {"reason", OFTString}});
    g.begin();
    for (int k = 0; k < in.demands.size(); ++k) {
        const int o = in.demands.origin[k], t = in.demands.destination[k];
        const char* reason = o == t ? "same_point" : !parts.same(places.at(o), places.at(t)) ? "no_path" : nullptr;
        if (!reason) continue;
        OGRFeature f(un->GetLayerDefn());
        f.SetField("origin", o);
        f.SetField("destination", t);
        f.SetField("reason", reason);
        places.line(f, o, t);
        g.add(un, f);
    }
    g.commit();

    // QGIS's layer_styles table: each layer's default style.
    OGRLayer* st = g.layer("layer_styles", wkbNone,
                           {{"f_table_catalog", OFTString}, {"f_table_schema", OFTString}, {"f_table_name", OFTString},
                            {"f_geometry_column", OFTString}, {"styleName", OFTString}, {"styleQML", OFTString},
                            {"styleSLD", OFTString}, {"useAsDefault", OFTInteger}, {"description", OFTString},
                            {"owner", OFTString}, {"ui", OFTString}, {"update_time", OFTDateTime}},
                           {"useAsDefault"});
    g.begin();
    for (const LayerStyle& s : design_styles()) {
        OGRFeature f(st->GetLayerDefn());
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
    g.commit();
    g.close();
}

}  // namespace netplan
