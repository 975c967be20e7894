// make_candidates.h -- candidate links made from the points' coordinates.
#pragma once

#include "inputs/candidate_options.h"
#include "inputs/network.h"

namespace netplan {

// The candidates are the edges of the Delaunay triangulation of the points (on a local azimuthal
// equidistant projection) and each point's o.neighbours nearest points, each pair once, leaving out
// pairs longer than o.max_km and pairs that a built link already joins. A link's cost is
// o.cost_fixed + o.cost_per_km * its geodesic length in km. The Delaunay edges hold the minimum
// spanning tree of the plane, so with a proportional cost the tree over the candidates is the
// cheapest of the complete graph (up to the projection's distortion, tiny over a region).
// Rows come sorted by the input positions of their ends, the first end the earlier point. The points
// must have coordinates.
Links make_candidates(const Points& points, const Links& built, const CandidateOptions& o);

}  // namespace netplan
