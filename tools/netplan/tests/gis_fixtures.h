// gis_fixtures.h -- GIS files made with GDAL from tables of text, for the tests of GIS inputs.
#pragma once

#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace netplan_test {

// A table as the CSV files hold it: a header and rows of text.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    int column(const std::string& name) const {
        for (size_t c = 0; c < header.size(); ++c)
            if (header[c] == name) return static_cast<int>(c);
        return -1;
    }
};

// A CSV file without quotes (the fixture's files).
inline Table read_table(const std::string& file) {
    std::ifstream in(file);
    Table t;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        std::string x;
        while (std::getline(s, x, ',')) f.push_back(x);
        if (!line.empty() && line.back() == ',') f.push_back("");
        if (first) t.header = f;
        else if (!line.empty()) t.rows.push_back(f);
        first = false;
    }
    return t;
}

// How a layer's geometry is made from a row.
enum class Shape { none, point, line };

struct LayerPlan {
    std::string name;
    Table table;
    Shape shape = Shape::none;
    int epsg = 4326;               // the layer's coordinate system, for point and line
    bool typed = true;             // integer and real fields; false: every field text
    std::vector<std::string> skip; // columns not written as attributes (e.g. lon, lat)
    std::vector<std::string> reals; // columns written as real numbers whatever their kind
    std::vector<std::string> integers; // columns written as integers whatever their kind
    std::vector<std::string> options;  // the layer's creation options, KEY=VALUE
    // The geometry of row r: for point, (x, y); for line, the vertices. In the layer's system.
    std::function<std::vector<std::pair<double, double>>(size_t r)> coords;
};

inline OGRFieldType type_of(const std::string& column) {
    if (column == "cost" || column == "lon" || column == "lat") return OFTReal;
    if (column == "name") return OFTString;
    return OFTInteger;
}

class GisFile {
public:
    // A new file, or with `update` the existing one.
    GisFile(const std::string& driver, const std::string& path, bool update = false) {
        GDALAllRegister();
        if (update) {
            ds_.reset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE));
            if (!ds_) throw std::runtime_error("cannot open " + path);
            return;
        }
        GDALDriver* d = GetGDALDriverManager()->GetDriverByName(driver.c_str());
        if (!d) throw std::runtime_error("no GDAL driver " + driver);
        ds_.reset(d->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        if (!ds_) throw std::runtime_error("cannot create " + path);
    }

    void add(const LayerPlan& plan) {
        OGRSpatialReference srs;
        srs.importFromEPSG(plan.epsg);
        srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        const OGRwkbGeometryType g = plan.shape == Shape::point ? wkbPoint
                                     : plan.shape == Shape::line ? wkbLineString : wkbNone;
        CPLStringList options;
        for (const std::string& o : plan.options) options.AddString(o.c_str());
        OGRLayer* l = ds_->CreateLayer(plan.name.c_str(), g == wkbNone ? nullptr : &srs, g, options.List());
        if (!l) throw std::runtime_error("cannot create layer " + plan.name);
        std::vector<int> cols;
        for (size_t c = 0; c < plan.table.header.size(); ++c) {
            const std::string& h = plan.table.header[c];
            if (std::find(plan.skip.begin(), plan.skip.end(), h) != plan.skip.end()) continue;
            const bool real = std::find(plan.reals.begin(), plan.reals.end(), h) != plan.reals.end();
            const bool integer = std::find(plan.integers.begin(), plan.integers.end(), h) != plan.integers.end();
            OGRFieldDefn f(h.c_str(), real ? OFTReal : integer ? OFTInteger : plan.typed ? type_of(h) : OFTString);
            l->CreateField(&f);
            cols.push_back(static_cast<int>(c));
        }
        for (size_t r = 0; r < plan.table.rows.size(); ++r) {
            OGRFeature f(l->GetLayerDefn());
            for (size_t k = 0; k < cols.size(); ++k) {
                const std::string& v = plan.table.rows[r][cols[k]];
                if (!v.empty()) f.SetField(static_cast<int>(k), v.c_str());
            }
            if (plan.coords) {
                const auto xy = plan.coords(r);
                if (plan.shape == Shape::point) {
                    OGRPoint p(xy[0].first, xy[0].second);
                    f.SetGeometry(&p);
                } else {
                    OGRLineString ls;
                    for (auto [x, y] : xy) ls.addPoint(x, y);
                    f.SetGeometry(&ls);
                }
            }
            if (l->CreateFeature(&f) != OGRERR_NONE) throw std::runtime_error("cannot write to " + plan.name);
        }
    }

    // A statement in the file's own SQL (a GeoPackage's SQLite: values stored as SQLite takes them).
    void sql(const std::string& statement) {
        CPLErrorReset();
        OGRLayer* r = ds_->ExecuteSQL(statement.c_str(), nullptr, nullptr);
        if (r) ds_->ReleaseResultSet(r);
        if (CPLGetLastErrorType() >= CE_Failure) throw std::runtime_error(statement + ": " + CPLGetLastErrorMsg());
    }

    void close() { ds_.reset(); }

private:
    GDALDatasetUniquePtr ds_;
};

// lon/lat to the coordinates of `epsg`.
inline std::pair<double, double> project(double lon, double lat, int epsg) {
    OGRSpatialReference from, to;
    from.importFromEPSG(4326);
    to.importFromEPSG(epsg);
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> t(OGRCreateCoordinateTransformation(&from, &to));
    double x = lon, y = lat;
    t->Transform(1, &x, &y);
    return {x, y};
}

}  // namespace netplan_test
