#include "app/load_input.h"

#include "candidates/make_candidates.h"
#include "inputs/gis/ogr_layers.h"
#include "inputs/gis/read_gis.h"
#include "inputs/input_error.h"
#include "inputs/read_input.h"

namespace netplan {

LoadedInput load_input(const std::string& input, const GisOptions& o) {
    LoadedInput l;
    // Without --candidates a CSV folder lacking links.csv or demands.csv is refused by the CSV reader,
    // as it always was; with it, the GIS reader takes the folder, links and demands optional.
    if (is_csv_folder(input, o.make_candidates)) {
        l.input = read_input(input);
        l.links_place = input + "/links.csv";
        l.demands_place = input + "/demands.csv";
    } else {
        l.input = read_gis_input(input, o.snap_m, o.max_features);
        l.links_place = input + " (links)";
        l.demands_place = input + " (demands)";
        l.unit = "feature";
    }
    if (o.make_candidates) {
        Input& in = l.input;
        if (!in.points.has_coordinates)
            throw InputError(input, 0, 0, "candidate links are made from coordinates, and the points "
                                          "have none (allowed: point geometries, or lon and lat)");
        if (in.candidates.size() > 0)
            throw InputError(input, 0, 0, "holds " + std::to_string(in.candidates.size()) +
                                              " candidate links already (allowed with --candidates: "
                                              "built links only, or none)");
        in.candidates = make_candidates(in.points, in.built, o.candidates);
    }
    return l;
}

}  // namespace netplan
