#include "core/road_dispatch.h"

#include "base/sha256.h"
#include "inputs/link_lines.h"

namespace netplan {

void take_road_candidates(LoadedInput& l, const GisOptions& o) {
    RoadReport report;
    RoadGraph g = read_road_graph(o.roads, o.max_features, report);
    auto rc = std::make_shared<RoadCandidates>(
        make_road_candidates(l.input.points, l.input.built, std::move(g), o.roads, o.candidates, l.places.points));
    rc->report.lines = report.lines;
    rc->report.left_out = report.left_out;
    rc->report.left_out_by_class = std::move(report.left_out_by_class);
    // The rows and lines move into the input; rc keeps each row's path.
    l.input.candidates = std::move(rc->links);
    l.input.candidate_lines = std::move(rc->lines);
    keep_first_lines(l.input);
    // The street map and the trench costs are inputs of the design as much as the sites.
    for (const std::string& f : {o.roads.file, o.roads.trench_costs})
        if (!f.empty()) l.input.files.push_back({f, digest_file(f)});
    for (const std::string& line : road_report_lines(rc->report)) l.notes.push_back("roads      " + line);
    for (const std::string& w : road_warnings(rc->report, o.roads.file)) l.input.warnings.push_back(w);
    l.roads = std::move(rc);
}

}  // namespace netplan
