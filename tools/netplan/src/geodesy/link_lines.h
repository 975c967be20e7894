// link_lines.h -- the line of each link of a design, as the outputs draw and measure it: straight
// from one end's point to the other's, or through the vertices its input line had between them.
#pragma once

#include "inputs/network.h"

#include <unordered_map>
#include <vector>

namespace netplan {

// Vertices in WGS 84 degrees.
struct LonLatPath {
    std::vector<double> lon, lat;
    size_t size() const { return lon.size(); }
    void add(double x, double y) { lon.push_back(x), lat.push_back(y); }
};

// The input links a stage's rows come from: built rows from the built links, tree and loop rows
// from the candidates, route rows from the network (built, then tree, then loops).
enum class LinkSource { built, candidates, network };

// Keeps in in.built_lines and in.candidate_lines only the lines of the first link of each key
// (in input order: a straight link first means the key is straight), and marks the candidate
// lines whose key a built link has. One lookup per link, none when no link has a line.
void keep_first_lines(Input& in);

class LinkPaths {
public:
    explicit LinkPaths(const Input& in);
    // With the points' index (point id -> input position) of `in`, kept by the caller.
    LinkPaths(const Input& in, const std::unordered_map<int, int>& at) : in_(in), at_(&at) {}
    LinkPaths(const LinkPaths&) = delete;
    LinkPaths& operator=(const LinkPaths&) = delete;

    // The input line that row a-b of this cost takes: the first input link of its key in the
    // order of `s` (for the network, a built link before a candidate); nullptr when straight.
    const LinkLine* line(LinkSource s, int a, int b, double cost) const;
    // Its vertices from a's point to b's: two for a straight link. The points need coordinates.
    LonLatPath path(LinkSource s, int a, int b, double cost) const;
    // Its geodesic length in metres along those vertices.
    double length_m(LinkSource s, int a, int b, double cost) const;
    // Of each row a[i]-b[i] of cost[i]; empty when the points have no coordinates.
    std::vector<double> lengths_m(LinkSource s, const std::vector<int>& a, const std::vector<int>& b,
                                  const std::vector<double>& cost) const;

private:
    const Input& in_;
    std::unordered_map<int, int> own_;  // the index, when no caller keeps one
    const std::unordered_map<int, int>* at_;  // point id -> input position
};

// The length in metres along the vertices of a path, segment by segment on the WGS 84 ellipsoid.
double path_length_m(const LonLatPath& p);

}  // namespace netplan
