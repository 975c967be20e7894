// design_help.h -- the words of `netplan design --help` beyond the options: what the stages do,
// what the input columns mean, what OUT_DIR receives.
#pragma once

namespace netplan {

inline const char* const kDesignHelp =
    "Designs a backhaul network from the points and links of INPUT_DIR (CSV files, a GeoPackage or "
    "other GIS files), in four stages: the components of "
    "the existing links (PreKruskal), the cheapest tree of candidate links that joins them "
    "(Kruskal), loops added with the remaining candidates (Bouclage), and the routes of the "
    "demands over the result (Dijkstra).";

inline const char* const kDesignFooter = R"(Input files (comma-separated; a header row names the columns, in any order and any
case; other columns are ignored, with a warning):
  points.csv   id,sup,taille[,lon,lat][,name]
               id: a whole number naming the point; sup: 1 for a hub (a point that
               matters most: a central office, a data centre), 0 otherwise; taille: the
               point's size (subscribers, traffic, any whole number of 0 or more), which
               the looping secures first; lon,lat: degrees; name: UTF-8 text for the map.
  links.csv    id1,id2,cost,built
               cost: what the link costs to build, 0 or more; built: 1 for a link that
               exists already, 0 for a candidate that may be built.
  demands.csv  origin,destination[,volume]   pairs of points to route (the file is
               optional); volume: the demand's traffic, 0 or more, 1 without the column.
INPUT_DIR may also be a GeoPackage (layers points and, optionally, links and demands) or
a folder of files named points, links, demands (GeoPackage, Shapefile, GeoJSON, CSV,
FlatGeobuf, OSM; other formats are refused); attributes other than these columns are
ignored with a warning, a GeoPackage's feature ids are the point ids when it has no id
attribute, and a layer of more than --max-features features is refused; point
geometries give lon,lat in any coordinate system, link lines may give the ends by
snapping to the nearest point within --snap-m metres. --candidates makes the candidate
links from the points' coordinates (Delaunay edges and the --neighbours nearest);
without it, points with no links file are refused. Links from a point to itself are
left out, as are links and demands naming no point, and counted.
Stop targets hold per sub-network (the points joined by existing and candidate links):
each is looped until its own share reaches the target, so shares over the whole
network can end below it; summary.json gives the share of each large sub-network.
A sub-network stops at the first of its targets reached; a target of 0 is reached at
once, so no loop is added. A target left out plays no part; with none, looping goes on
until no candidate is left. summary.json's options give each target as set, null for
one left out.
OUT_DIR receives tree.csv, loops.csv, routes.csv, demand_report.csv, network.geojson,
design.svg, design.html (the interactive map), design.gpkg, failures.csv (each link or
point whose single loss cuts points off their main loop or demands off any path, worst
first; with --roads each trench, all its links cut at once, instead of each link),
summary.json (the figures
and every option given) and .netplan-stamp.json; with --candidates also candidates.csv
(the built and candidate links, a links.csv that gives the same design again); with
--roads also trenches.csv (each road piece dug: class, length, cost, the links along it,
also a layer of network.geojson), the loops taking road paths off the tree's trenches,
the cost to build counting each trench once and the stubs, and the summary's shares of
points and hubs joined to their main loop after the cut of any one trench; with
--tree steiner also steiner_tree.csv (the design's improved trench tree; tree.csv
keeps Kruskal's rows). With
coordinates, links carry length_m, their geodesic length along the input's line; every
link carries load, the volume of the demands routed over it. OUT_DIR is written whole at
the end, and an existing OUT_DIR is replaced only when it holds nothing but unchanged
files of an earlier run's stamp (or with --overwrite).
Exit status: 0 done, 1 bad input or output folder, 2 usage error, 130 interrupted.
)";

}  // namespace netplan
