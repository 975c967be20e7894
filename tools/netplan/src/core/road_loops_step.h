// road_loops_step.h -- a design along the roads (--roads) loops with road paths off the tree's
// trenches: between Kruskal and the looping, the available links are rebuilt from the tree.
#pragma once

#include "core/load_input.h"
#include "core/tree_step.h"
#include "inputs/candidate_options.h"
#include "roads/road_loops.h"
#include "stages/stages.h"

#include <memory>

namespace netplan {

// Stage 3's links for l (which must have l.roads): road_loops of the tree along l's roads, each
// call's links kept in `made` for the measures. l and made must outlive the stages.
AvailableAfterTree loops_off_the_tree(const LoadedInput& l, const CandidateOptions& c,
                                      std::shared_ptr<RoadLoops>& made);

// The same for the design on the improved tree `step` (whose input the stages run on): road
// paths between any of its points, sites and junctions, off its trenches and those of the rows
// Kruskal adds beside it. l and step must outlive the stages.
AvailableAfterTree loops_off_the_tree(const LoadedInput& l, const TreeStep& step, const CandidateOptions& c,
                                      std::shared_ptr<RoadLoops>& made);

// The lines of the loop rows `loops` (links of `made`) join in.candidate_lines, so that every
// output draws them along their roads; a key that already has a line keeps it.
void keep_loop_lines(Input& in, const RoadLoops& made, const Links& loops);

}  // namespace netplan
