#include "inputs/gis/ogr_layers.h"

#include "inputs/gis/gdal_setup.h"
#include "inputs/input_error.h"

#include <cpl_error.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace netplan {

namespace fs = std::filesystem;

namespace {

// Files that accompany a main file of the same name and are no layer of their own (a .dbf is one
// beside a .shp, and a table of its own without one).
bool is_side_file(const fs::path& f) {
    static const std::set<std::string> side = {".shx", ".prj", ".cpg", ".qix", ".sbn", ".sbx",
                                               ".qmd", ".xml", ".aux", ".csvt", ".qml", ".sld",
                                               ".lock", ".gpkg-journal", ".gpkg-wal", ".gpkg-shm"};
    std::string ext = f.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".dbf") {
        fs::path shp = f;
        return fs::exists(shp.replace_extension(".shp")) || fs::exists(shp.replace_extension(".SHP"));
    }
    return side.count(ext) > 0 || ext.empty();
}

// The files of `dir` named `stem` (any extension but a side file's), sorted.
std::vector<fs::path> files_named(const fs::path& dir, const std::string& stem) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().stem() == stem && !is_side_file(e.path())) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

GDALDatasetUniquePtr open_vector(const std::string& file) {
    CPLErrorReset();
    CPLPushErrorHandler(CPLQuietErrorHandler);  // its message goes into ours
    GDALDatasetUniquePtr ds(GDALDataset::Open(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    CPLPopErrorHandler();
    if (!ds) {
        std::string why = CPLGetLastErrorMsg();
        throw InputError(file, 0, 0, "cannot be read as a GIS file" + (why.empty() ? "" : " (GDAL: " + why + ")") +
                                         "; allowed: a GeoPackage or another vector format GDAL reads, or a "
                                         "folder of points, links and demands files");
    }
    return ds;
}

}  // namespace

bool is_csv_folder(const std::string& input, bool complete) {
    if (!fs::is_directory(input)) return false;
    for (const char* stem : {"points", "links", "demands"}) {
        const std::vector<fs::path> f = files_named(input, stem);
        if (f.size() > 1 || (f.size() == 1 && f[0].extension() != ".csv")) return false;
        if (f.empty() && (complete || std::string(stem) == "points")) return false;
    }
    return true;
}

GisLayers open_gis_layers(const std::string& input) {
    setup_gdal();
    GisLayers g;
    if (fs::is_directory(input)) {
        for (auto [stem, into] : {std::pair{"points", &g.points}, {"links", &g.links}, {"demands", &g.demands}}) {
            const std::vector<fs::path> f = files_named(input, stem);
            if (f.empty()) continue;
            if (f.size() > 1)
                throw InputError(input, 0, 0, "holds " + f[0].filename().string() + " and " +
                                                  f[1].filename().string() + " (allowed: one file named " +
                                                  stem + ")");
            g.datasets.push_back(open_vector(f[0].string()));
            GDALDataset& ds = *g.datasets.back();
            if (ds.GetLayerCount() != 1)
                throw InputError(f[0].string(), 0, 0, "holds " + std::to_string(ds.GetLayerCount()) +
                                                          " layers (allowed: one)");
            *into = {f[0].string(), ds.GetLayer(0)};
        }
        if (!g.points.layer)
            throw InputError(input, 0, 0, "holds no points file (allowed: points.csv, points.gpkg, "
                                          "points.geojson, points.shp, ... any format GDAL reads)");
        return g;
    }
    if (!fs::exists(input)) throw InputError(input, 0, 0, "not a folder or a file");
    g.datasets.push_back(open_vector(input));
    GDALDataset& ds = *g.datasets.back();
    g.points = {input, ds.GetLayerByName("points")};
    g.links = {input, ds.GetLayerByName("links")};
    g.demands = {input, ds.GetLayerByName("demands")};
    if (!g.points.layer && ds.GetLayerCount() == 1 && !g.links.layer && !g.demands.layer)
        g.points.layer = ds.GetLayer(0);
    if (!g.points.layer)
        throw InputError(input, 0, 0, "has no layer 'points' (allowed: layers points and, optionally, "
                                      "links and demands)");
    return g;
}

}  // namespace netplan
