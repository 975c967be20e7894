# The planners' data: GIS inputs and outputs (GDAL/OGR with PROJ), geodesic lengths on WGS 84
# (GeographicLib) and candidate links made from the points (CGAL's Delaunay triangulation, nanoflann's
# k-d tree). Debian: libgdal-dev, libsqlite3-dev, libgeographiclib-dev, libcgal-dev, libnanoflann-dev.
find_package(GDAL CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)  # design.gpkg: its spatial indexes packed on GDAL's own connection
find_package(CGAL REQUIRED)
find_library(GEOGRAPHICLIB_LIBRARY GeographicLib REQUIRED)
find_path(GEOGRAPHICLIB_INCLUDE_DIR GeographicLib/Geodesic.hpp REQUIRED)
find_path(NANOFLANN_INCLUDE_DIR nanoflann.hpp REQUIRED)
find_package(Threads REQUIRED)

target_sources(netplan_core PRIVATE
  src/candidates/delaunay_edges.cpp
  src/candidates/local_projection.cpp
  src/candidates/make_candidates.cpp
  src/candidates/nearest_neighbours.cpp
  src/inputs/antimeridian.cpp
  src/base/geodesic.cpp
  src/inputs/link_lines.cpp
  src/base/link_lengths.cpp
  src/base/gdal_setup.cpp
  src/gis/ogr_fields.cpp
  src/gis/ogr_layers.cpp
  src/gis/read_gis.cpp
  src/gis/snap_ends.cpp
  src/inputs/read_host_tables.cpp
  src/inputs/rules.cpp
  src/reports/gpkg_rtree.cpp
  src/reports/gpkg_styles.cpp
  src/reports/write_gpkg.cpp)
target_include_directories(netplan_core PRIVATE ${GEOGRAPHICLIB_INCLUDE_DIR} ${NANOFLANN_INCLUDE_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(netplan_core PRIVATE GDAL::GDAL SQLite::SQLite3 CGAL::CGAL ${GEOGRAPHICLIB_LIBRARY} Threads::Threads)
# Candidate links along the streets (roads/): the road graph from a street map, trench costs by
# road class, sites joined to the roads by stubs, and shortest road paths between sites.
target_sources(netplan_core PRIVATE
  src/core/road_dispatch.cpp
  src/core/road_loops_step.cpp
  src/roads/loop_candidates.cpp
  src/roads/make_city.cpp
  src/roads/node_crossings.cpp
  src/roads/road_candidates.cpp
  src/roads/road_graph.cpp
  src/roads/road_lines.cpp
  src/roads/road_search.cpp
  src/roads/snap_sites.cpp
  src/roads/trench_costs.cpp
  src/roads/trench_cuts.cpp
  src/roads/trenches.cpp
  src/roads/road_loops.cpp
  src/roads/write_link_lines.cpp)
