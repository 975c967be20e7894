// tree_step.h -- the trench tree on the streets: the spanning tree's trenches improved into a
// cheaper Steiner tree of the road graph (steiner/), and the input the stages then run on, in
// which that tree is built: its junctions (vertices of degree 3 or more, and the street crossings
// it passes, where loops off its trenches may end) are points of size 0 that are no hub, appended
// after the sites, and its paths between sites and junctions are built links along their roads.
#pragma once

#include "core/load_input.h"
#include "roads/road_loops.h"
#include "steiner/tree_report.h"

#include <string>

namespace netplan {

// --tree: "steiner" improves the tree on the roads, "spanning" keeps the libraries' tree.
inline constexpr const char* kTreeMethods = "steiner, spanning";
// The method a design runs ("" in the request: steiner with roads, spanning without); throws
// std::invalid_argument for a name of none and for steiner without roads.
std::string tree_method(const std::string& asked, bool roads);

struct TreeStep {
    steiner::SteinerReport report;  // of the improved tree (method "spanning": of the spanning one)
    Input input;        // l's input with the junctions and, for steiner, the tree as built links
    Links tree;         // the tree's links (sites and junctions), what the design builds
    LinkLines lines;    // their lines along the roads
    int junctions = 0;  // points appended after the sites
    // The tree's links with the road pieces each runs along, from its first end (paths.links is
    // `tree`), and each point of `input` on the roads: a site at its stub's road vertex, a junction
    // at its own vertex with no stub.
    RoadLoops paths;
    SiteSnaps ends;
};

// The trenches of `spanning` (Kruskal's rows over l's road candidates) as a tree of the road graph:
// road vertices and the sites' stub ends as vertices, road pieces at their trench cost and the
// stubs at theirs as edges, built links at no cost, the sites as terminals; each part of that graph
// on its own. With improve, the tree is improved by steiner_tree(); the bound holds either way.
TreeStep tree_step(const LoadedInput& l, const Links& spanning, const RoadOptions& roads, double cost_fixed,
                   bool improve);

}  // namespace netplan
