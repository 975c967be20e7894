#include "core/load_input.h"

#include "candidates/make_candidates.h"
#include "inputs/gis/ogr_layers.h"
#include "inputs/gis/read_gis.h"
#include "inputs/input_error.h"
#include "inputs/read_host_tables.h"
#include "inputs/read_input.h"
#include "inputs/rules.h"

namespace netplan {

namespace {

// The links asked for, candidates made when asked, and the warnings, whatever the source.
void complete(LoadedInput& l, const std::string& input, const GisOptions& o) {
    Input& in = l.input;
    if (!o.make_candidates && !in.has_links)
        throw InputError(input, 0, 0,
                         in.points.has_coordinates
                             ? "holds points but no links: give --candidates to make candidate links from "
                               "the points' coordinates (allowed: a links file or layer, or --candidates)"
                             : "holds points but no links (allowed: a links file or layer; --candidates "
                               "makes candidate links from coordinates, lon and lat or point geometries, "
                               "which these points have not)");
    if (o.make_candidates) {
        if (!in.points.has_coordinates)
            throw InputError(input, 0, 0, "candidate links are made from coordinates, and the points "
                                          "have none (allowed: point geometries, or lon and lat)");
        if (in.candidates.size() > 0)
            throw InputError(input, 0, 0, "holds " + std::to_string(in.candidates.size()) +
                                              " candidate links already, and the candidate links are to "
                                              "be made from the points (allowed: built links only, or none)");
        in.candidates = make_candidates(in.points, in.built, o.candidates);
        if (auto why = rules::made_candidates_total(in)) throw InputError(input, 0, 0, *why);
    }
    l.warnings = input_warnings(in, l.places);
}

}  // namespace

LoadedInput load_input(const std::string& input, const GisOptions& o) {
    LoadedInput l;
    // Without --candidates a CSV folder lacking links.csv is refused below, with a hint; with it,
    // the GIS reader takes a folder lacking links.csv or demands.csv, links and demands optional.
    if (is_csv_folder(input, o.make_candidates)) {
        l.input = read_input(input);
        l.places = {input + "/points.csv", input + "/links.csv", input + "/demands.csv", "line"};
    } else {
        l.input = read_gis_input(input, o.snap_m, o.max_features);
        l.places = {input + " (points)", input + " (links)", input + " (demands)", "feature"};
    }
    complete(l, input, o);
    return l;
}

LoadedInput load_tables(const HostTables& t, const std::string& source, const GisOptions& o) {
    LoadedInput l;
    l.input = read_host_tables(t, source);
    l.places = {source + " (points)", source + " (links)", source + " (demands)", "row"};
    complete(l, source, o);
    return l;
}

}  // namespace netplan
