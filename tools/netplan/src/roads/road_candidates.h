// road_candidates.h -- candidate links along the streets: each a shortest road path between two
// sites by trench cost, drawn along its road from one site's stub to the other's.
#pragma once

#include "inputs/candidate_options.h"
#include "inputs/network.h"
#include "roads/road_graph.h"
#include "inputs/road_options.h"
#include "roads/snap_sites.h"

#include <cstdint>
#include <string>
#include <vector>

namespace netplan {

// What the roads gave, for the run's report.
struct RoadReport {
    size_t lines = 0;                  // road lines dug along
    long long left_out = 0;            // features of classes not dug
    std::vector<std::pair<std::string, long long>> left_out_by_class;  // most first
    size_t vertices = 0, pieces = 0;   // of the road graph, sites' splits included
    double road_km = 0;
    uint32_t parts = 0;                // of the road graph
    uint32_t site_parts = 0;           // parts that sites join
    std::vector<int> off_main;         // ids of the sites not on the part most sites join
    std::vector<int> no_hub;           // ids of the sites on parts without a hub, when hubs there are
    double stub_m = 0, stub_cost = 0, longest_stub_m = 0;
    int longest_stub_id = 0;
    int shared_positions = 0;          // sites whose road position another site has
    size_t touching = 0;               // pairs of sites whose regions touch
};

struct RoadCandidates {
    Links links;        // as make_candidates gives them: sorted by their ends' input positions
    LinkLines lines;    // each link's line: its ends' stubs and its road path between
    std::vector<size_t> path_start{0};  // link r runs along pieces path[path_start[r] .. path_start[r + 1] - 1]
    std::vector<uint32_t> path;         // of graph, in order from the link's first end
    std::vector<double> road_m;         // of each link: along its pieces (its stubs left out)
    RoadGraph graph;
    SiteSnaps snaps;
    RoadReport report;
};

// The candidates are every pair of sites whose regions of the road graph touch (each road vertex
// is the region of the site it reaches at least trench cost) and each site's c.neighbours nearest
// sites by trench cost, each at its shortest road path: cost = c.cost_fixed + the trench costs of
// the pieces along it. The minimum spanning tree over them is one of the complete graph of
// shortest trench costs. Pairs that a built link joins, pairs longer than c.max_km along their
// line and pairs no road joins are left out. The points must have coordinates; a stub's cost
// (r.stub_cost_per_m a metre) is its site's, in the report, not in any link's cost.
RoadCandidates make_road_candidates(const Points& p, const Links& built, RoadGraph roads,
                                    const RoadOptions& r, const CandidateOptions& c,
                                    const std::string& points_place);

// The line of a link along `path` (length pieces from site lo's road vertex to site hi's, lo and
// hi input positions): the road vertices between the two sites' points, from lo's; no vertices
// when it runs straight between them. lon and lat are scratch room.
LinkLine road_link_line(const RoadGraph& g, const SiteSnaps& snaps, const Points& p, uint32_t lo, uint32_t hi,
                        const uint32_t* path, size_t length, std::vector<double>& lon, std::vector<double>& lat);

// The road graph of r.file (see read_road_lines, build_road_graph), with r.trench_costs or the
// default table; lines that cross are noded with r.node_crossings. Fills the report's lines,
// left_out and left_out_by_class.
RoadGraph read_road_graph(const RoadOptions& r, long long max_features, RoadReport& report);

// The lines of the report, for the terminal: the graph, its parts, the stubs.
std::vector<std::string> road_report_lines(const RoadReport& r);
// Its warnings: sites on parts of the road graph that no road joins to the part most sites are on,
// and sites on parts that hold no hub (sup 1) when other parts do.
std::vector<std::string> road_warnings(const RoadReport& r, const std::string& roads_file);

}  // namespace netplan
