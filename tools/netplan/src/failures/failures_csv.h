// failures_csv.h -- failures.csv: the elements whose loss cuts anything, worst first.
#pragma once

#include "failures/network_view.h"
#include "failures/single_failures.h"

#include <span>
#include <string>
#include <vector>

namespace netplan::failures {

// One failing element: a link (its position) or a point (its position).
struct FailureRow {
    bool is_point = false;
    int at = 0;
};

// The elements whose loss cuts off a point or separates a demand: the most volume separated first,
// then the most demands, the most taille cut off, the most points, links before points, lower
// positions first.
std::vector<FailureRow> failure_rows(const FailureAnalysis& f);

// element,point,a,b,points_cut,hubs_cut,taille_cut,demands_cut,volume_cut -- one row per element of
// failure_rows, in its order. element is "point" for a point lost (its id in point, a and b empty),
// else the link's kind from `link_kind` (per link; "link" when it is empty) with its ends' ids in a
// and b (point empty). points_cut, hubs_cut, taille_cut: the points cut off from their main loop
// (the lost point left out); demands_cut, volume_cut: the demands left with no path (those from or
// to a lost point left out), the volume in the shortest text that reads back as the same double.
std::string failures_csv(const FailureAnalysis& f, const NetworkView& net,
                         std::span<const std::string> link_kind = {});

}  // namespace netplan::failures
