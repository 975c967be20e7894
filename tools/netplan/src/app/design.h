// design.h -- `netplan design`: read the inputs, run the stages, write every output file.
#pragma once

#include "app/gis_options.h"
#include "maps/html/tile_source.h"
#include "planning/looping_report.h"
#include "stages/looping_options.h"

#include <cstdio>
#include <optional>
#include <string>

namespace netplan {

struct DesignRequest {
    std::string input_dir, out_dir;
    LoopingTable table{};
    planning::LoopingChoice looping;  // greedy (Bouclage) unless optimal
    bool overwrite = false;  // replace OUT_DIR whatever it holds
    bool quiet = false;      // errors only: no progress, no warnings, no summary
    GisOptions gis;          // GIS inputs and candidate links
    std::optional<TileSource> tiles;  // --tiles: design.html's background, none by default
    std::string crs = "EPSG:4326";  // --crs: design.gpkg's coordinate system, "input" or EPSG:n
};

// Returns the exit status: 0 when OUT_DIR holds every output, 1 on bad input or a failure to write
// (OUT_DIR is then as it was). Errors and progress go to `err`, the summary to `out`.
int run_design(const DesignRequest& r, std::FILE* out, std::FILE* err);

}  // namespace netplan
