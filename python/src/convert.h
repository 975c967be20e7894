// convert.h -- Python's values to the core's requests, and the core's results to Python's.
// Every function here runs with the interpreter lock held.
#pragma once

#include "core/netplan.h"

#include <pybind11/pybind11.h>

namespace netstage_py {

namespace py = pybind11;

// The columns that the package's Python side made: {"points": {...}, "links": {...} or None,
// "demands": {...}, "crs_wkt": str}, integers as int64 arrays, numbers as float64 arrays.
netplan::HostTables host_tables(const py::dict& tables);

// {"input": str, "tables": dict or None, "table": 13 ints, "optimal": bool, "time_limit": float or
// None, "gis": {"snap_m", "max_features", "candidates", "neighbours", "max_km", "cost_fixed",
// "cost_per_km"}}. Throws std::invalid_argument when the looping cannot run with this table.
netplan::DesignRequest design_request(const py::dict& r);

// {"out_dir": str, "overwrite": bool, "files": [str], "tiles": (url, [subdomains]) or None,
// "crs": str}.
netplan::OutputRequest output_request(const py::dict& o);
std::optional<netplan::TileSource> tile_source(const py::object& tiles);

// The design's rows as numpy arrays: {"labels", "tree", "loops", "routes"}, each table a dict of
// columns.
py::dict design_rows(const netplan::MeasuredDesign& m);

}  // namespace netstage_py
