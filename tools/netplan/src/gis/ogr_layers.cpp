#include "gis/ogr_layers.h"

#include "base/gdal_setup.h"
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

// A format's name as planners know it, for the allowed drivers.
const char* format_name(const std::string& driver) {
    static const std::pair<const char*, const char*> names[] = {
        {"GPKG", "GeoPackage"}, {"ESRI Shapefile", "Shapefile"}, {"GeoJSON", "GeoJSON"},
        {"CSV", "CSV"},         {"FlatGeobuf", "FlatGeobuf"},    {"OSM", "OpenStreetMap (.osm, .pbf)"}};
    for (auto [d, n] : names)
        if (driver == d) return n;
    return nullptr;
}

}  // namespace

GDALDatasetUniquePtr open_vector(const std::string& file) {
    // An absolute path of a file that exists: GDAL takes no part of it for a virtual file system
    // (/vsicurl/...), an address or a driver prefix (GPKG:...).
    std::error_code ec;
    const std::string path = fs::absolute(file, ec).lexically_normal().string();
    if (ec || !fs::is_regular_file(path, ec) || path.rfind("/vsi", 0) == 0)
        throw InputError(file, 0, 0, "is not a file (allowed: a GIS file, or a folder of points, links and "
                                     "demands files)");
    CPLErrorReset();
    CPLPushErrorHandler(CPLQuietErrorHandler);  // its message goes into ours
    GDALDatasetUniquePtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, kAllowedDrivers));
    std::string why = CPLGetLastErrorMsg();
    // Which driver would have read it, without letting that driver open it.
    GDALDriverH other = ds ? nullptr : GDALIdentifyDriverEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr);
    CPLPopErrorHandler();
    if (other) {
        GDALDriver* d = GDALDriver::FromHandle(other);
        throw InputError(file, 0, 0, std::string("is in GDAL's format ") + d->GetDescription() + " (" +
                                         d->GetMetadataItem(GDAL_DMD_LONGNAME) +
                                         "), which netplan does not read (allowed: " + allowed_formats() + ")");
    }
    if (!ds)
        throw InputError(file, 0, 0, "cannot be read as a GIS file" + (why.empty() ? "" : " (GDAL: " + why + ")") +
                                         "; allowed: " + allowed_formats() +
                                         ", or a folder of points, links and demands files");
    return ds;
}

const char* const kAllowedDrivers[] = {"GPKG", "ESRI Shapefile", "GeoJSON", "CSV", "FlatGeobuf", "OSM", nullptr};

std::string allowed_formats() {
    std::string s;
    for (const char* const* d = kAllowedDrivers; *d; ++d) s += (s.empty() ? "" : ", ") + std::string(format_name(*d));
    return s;
}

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
            *into = {f[0].string(), ds.GetLayer(0), &ds};
        }
        if (!g.points.layer)
            throw InputError(input, 0, 0, "holds no points file (allowed: points.csv, points.gpkg, "
                                          "points.geojson, points.shp, ... in " + allowed_formats() + ")");
        return g;
    }
    if (!fs::exists(input)) throw InputError(input, 0, 0, "not a folder or a file");
    g.datasets.push_back(open_vector(input));
    GDALDataset& ds = *g.datasets.back();
    g.points = {input, ds.GetLayerByName("points"), &ds};
    g.links = {input, ds.GetLayerByName("links"), &ds};
    g.demands = {input, ds.GetLayerByName("demands"), &ds};
    if (!g.points.layer && ds.GetLayerCount() == 1 && !g.links.layer && !g.demands.layer)
        g.points.layer = ds.GetLayer(0);
    if (!g.points.layer)
        throw InputError(input, 0, 0, "has no layer 'points' (allowed: layers points and, optionally, "
                                      "links and demands)");
    return g;
}

}  // namespace netplan
