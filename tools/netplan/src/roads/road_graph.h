// road_graph.h -- the road graph: its vertices are the road lines' vertices, one wherever lines
// share a place (OSM ways share nodes), and its pieces the stretches between consecutive vertices of
// a line, each with its geodesic length and its trench cost (length times its class's cost).
#pragma once

#include "roads/road_lines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace netplan {

struct RoadGraph {
    std::vector<double> lon, lat;      // of each vertex, WGS 84 degrees
    std::vector<uint32_t> from, to;    // piece e joins vertices from[e] and to[e], from first along its line
    std::vector<double> metres, cost;  // of each piece: geodesic length, trench cost
    std::vector<uint32_t> cls, line;   // of each piece: its class and the road line it lies on
    std::vector<std::string> classes;  // names of the classes, as in RoadLines
    std::vector<double> cost_per_m;
    size_t vertices() const { return lon.size(); }
    size_t pieces() const { return from.size(); }
    // Appends a piece of `cls` on `line` from u to v, measured on the ellipsoid.
    void add_piece(uint32_t u, uint32_t v, uint32_t cls, uint32_t line);
};

// The longitude a share t (0 to 1) of the way from longitude a to b, the short way round: across
// ±180° when they differ by more than 180°, as a piece's geodesic runs. In -180 .. 180.
double lon_along(double a, double b, double t);

// Lines' vertices at exactly the same place are one vertex (longitude -180 is 180, as where a map
// cuts a road at the antimeridian); pieces of no length are left out.
// threads as parallel_for takes them; the graph is the same for any.
RoadGraph build_road_graph(const RoadLines& lines, unsigned threads = 0);

// Each vertex's part (pieces join the vertices of a part), numbered from 0 in order of their
// smallest vertex; count is the number of parts.
std::vector<uint32_t> road_parts(const RoadGraph& g, uint32_t& count);

}  // namespace netplan
