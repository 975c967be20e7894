// input_files.h -- the files an input is read from, found from its path alone, for the guards that
// keep netplan from writing over them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace netplan {

// For a folder: its entries named points, links or demands, whatever the extension (a Shapefile's
// side files too). For a file: the file and the entries beside it of the same name (points.shp
// with points.dbf, .shx, .prj, .cpg; a GeoPackage with its -wal and -shm). As named, links unresolved.
std::vector<std::filesystem::path> input_files(const std::string& input);

}  // namespace netplan
