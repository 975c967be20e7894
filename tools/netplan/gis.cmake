# The planners' data: GIS inputs and outputs (GDAL/OGR with PROJ), geodesic lengths on WGS 84
# (GeographicLib) and candidate links made from the points (CGAL's Delaunay triangulation, nanoflann's
# k-d tree). Debian: libgdal-dev, libgeographiclib-dev, libcgal-dev, libnanoflann-dev.
find_package(GDAL CONFIG REQUIRED)
find_package(CGAL REQUIRED)
find_library(GEOGRAPHICLIB_LIBRARY GeographicLib REQUIRED)
find_path(GEOGRAPHICLIB_INCLUDE_DIR GeographicLib/Geodesic.hpp REQUIRED)
find_path(NANOFLANN_INCLUDE_DIR nanoflann.hpp REQUIRED)
find_package(Threads REQUIRED)

target_sources(netplan_core PRIVATE
  src/app/candidates.cpp
  src/app/gis_options.cpp
  src/app/input_warnings.cpp
  src/app/load_input.cpp
  src/app/number_checks.cpp
  src/candidates/delaunay_edges.cpp
  src/candidates/local_projection.cpp
  src/candidates/make_candidates.cpp
  src/candidates/nearest_neighbours.cpp
  src/geodesy/antimeridian.cpp
  src/geodesy/geodesic.cpp
  src/geodesy/link_lines.cpp
  src/geodesy/link_lengths.cpp
  src/inputs/gis/gdal_setup.cpp
  src/inputs/gis/ogr_fields.cpp
  src/inputs/gis/ogr_layers.cpp
  src/inputs/gis/read_gis.cpp
  src/inputs/gis/snap_ends.cpp
  src/inputs/read_host_tables.cpp
  src/inputs/rules.cpp
  src/reports/gpkg_styles.cpp
  src/reports/write_gpkg.cpp)
target_include_directories(netplan_core PRIVATE ${GEOGRAPHICLIB_INCLUDE_DIR} ${NANOFLANN_INCLUDE_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(netplan_core PRIVATE GDAL::GDAL CGAL::CGAL ${GEOGRAPHICLIB_LIBRARY} Threads::Threads CLI11::CLI11)
