// failures_csv.h -- failures.csv: the elements whose loss cuts anything, worst first.
#pragma once

#include "failures/network_view.h"
#include "failures/single_failures.h"

#include <span>
#include <string>
#include <vector>

namespace netplan::failures {

// One failing element: a link, a group of links cut together or a point (its position).
struct FailureRow {
    bool is_point = false, is_group = false;
    int at = 0;
};

// How failures.csv names a group: one link alone (its position), or a trench by its id, class and
// length in metres (as text).
struct GroupName {
    int link = -1;
    std::string trench, cls, length_m;
};

// The elements whose loss cuts off a point or separates a demand: the most volume separated first,
// then the most demands, the most taille cut off, the most points, links (or groups, with groups)
// before points, lower positions first.
std::vector<FailureRow> failure_rows(const FailureAnalysis& f);

// element,point,a,b,points_cut,hubs_cut,taille_cut,demands_cut,volume_cut -- one row per element of
// failure_rows, in its order. element is "point" for a point lost (its id in point, a and b empty),
// else the link's kind from `link_kind` (per link; "link" when it is empty) with its ends' ids in a
// and b (point empty). points_cut, hubs_cut, taille_cut: the points cut off from their main loop
// (the lost point left out); demands_cut, volume_cut: the demands left with no path (those from or
// to a lost point left out), the volume in the shortest text that reads back as the same double.
// With groups (f.by_groups), `group_name` names each: the header gains trench,class,length_m
// after b; a trench's row has element "trench" and a and b empty, a link alone's row is the link's
// with those three empty.
std::string failures_csv(const FailureAnalysis& f, const NetworkView& net,
                         std::span<const std::string> link_kind = {},
                         std::span<const GroupName> group_name = {});

}  // namespace netplan::failures
