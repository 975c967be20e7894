// ogr_layers.h -- the points, links and demands layers of a GIS input, opened with GDAL/OGR.
#pragma once

#include <ogrsf_frmts.h>

#include <string>
#include <vector>

namespace netplan {

// One layer and the file it is in, for messages ("FILE: layer 'points', feature 3: ...").
struct GisLayer {
    std::string file;
    OGRLayer* layer = nullptr;  // owned by its dataset in GisLayers; null when absent
    GDALDataset* dataset = nullptr;  // the layer's
    std::string name() const { return layer ? layer->GetName() : ""; }
};

struct GisLayers {
    std::vector<GDALDatasetUniquePtr> datasets;
    GisLayer points, links, demands;  // points always present; links and demands may be absent
};

// True for today's input: a folder with points.csv and no file named points, links or demands
// other than points.csv, links.csv, demands.csv; with `complete`, all three are there. Such a
// folder is read by the CSV reader, line and column exact.
bool is_csv_folder(const std::string& input, bool complete);

// The GDAL drivers an input may be read with: formats that hold their data in the file itself and
// refer to no other file or address (a VRT, for one, is refused).
extern const char* const kAllowedDrivers[];
std::string allowed_formats();  // "GeoPackage, Shapefile, ..." for messages

// One GIS file, by its absolute path, with the allowed drivers only. Throws InputError when it is no
// regular file, or is in a format not allowed or unreadable.
GDALDatasetUniquePtr open_vector(const std::string& file);

// `input` is a GIS file (a GeoPackage with layers points and, optionally, links and demands, or
// any file OGR reads whose only layer is the points) or a folder whose files named points, links
// and demands (any extension OGR reads; a Shapefile's side files are ignored) hold one layer each.
// Each file is opened by its absolute path, with the allowed drivers only. Throws InputError when
// the input cannot be opened or is in a format not allowed, holds no points layer, or a folder holds two
// files for one layer.
GisLayers open_gis_layers(const std::string& input);

}  // namespace netplan
