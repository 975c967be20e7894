// request.cpp -- the keyword options of design() and Design.write(), as the package's Python side
// hands them over, to the core's requests.
#include "convert.h"

#include "planning/design_looping.h"
#include "reports/write_gpkg.h"

#include <pybind11/stl.h>

#include <stdexcept>
#include <strings.h>
#include <string>
#include <vector>

namespace netstage_py {

netplan::DesignRequest design_request(const py::dict& r) {
    netplan::DesignRequest q;
    q.input = r["input"].cast<std::string>();
    if (!r["tables"].is_none()) q.tables = host_tables(r["tables"].cast<py::dict>());
    const auto table = r["table"].cast<std::vector<int>>();
    if (table.size() != q.table.size())
        throw std::invalid_argument("params: expected " + std::to_string(q.table.size()) + " entries");
    std::copy(table.begin(), table.end(), q.table.begin());
    q.looping.method = r["looping"].cast<std::string>();  // refused below when no method has that name
    const std::string protect = r["protect"].cast<std::string>();
    const auto p = netplan::planning::find_protect(protect);
    if (!p) throw std::invalid_argument("protect = '" + protect + "' is not allowed; protect must be 'links' or 'points'");
    q.looping.protect = *p;
    if (!r["time_limit"].is_none()) q.looping.time_limit = r["time_limit"].cast<double>();
    const std::string why = netplan::planning::refusal(q.table, q.looping);
    if (!why.empty()) throw std::invalid_argument(why);
    const py::dict g = r["gis"];
    q.gis.snap_m = g["snap_m"].cast<double>();
    q.gis.max_features = g["max_features"].cast<long long>();
    q.gis.make_candidates = g["candidates"].cast<bool>();
    q.gis.candidates.neighbours = g["neighbours"].cast<int>();
    if (!g["max_km"].is_none()) q.gis.candidates.max_km = g["max_km"].cast<double>();
    q.gis.candidates.cost_fixed = g["cost_fixed"].cast<double>();
    q.gis.candidates.cost_per_km = g["cost_per_km"].cast<double>();
    return q;
}

std::optional<netplan::TileSource> tile_source(const py::object& tiles) {
    if (tiles.is_none()) return std::nullopt;
    const auto t = tiles.cast<py::tuple>();
    const py::object given = t[1];
    const auto subdomains = given.is_none() ? netplan::kDefaultSubdomains
                                            : given.cast<std::vector<std::string>>();
    return netplan::parse_tile_template(t[0].cast<std::string>(), subdomains, !given.is_none());
}

netplan::OutputRequest output_request(const py::dict& o) {
    netplan::OutputRequest w;
    w.out_dir = o["out_dir"].cast<std::string>();
    w.overwrite = o["overwrite"].cast<bool>();
    if (!o["files"].is_none()) w.files = o["files"].cast<std::vector<std::string>>();
    w.tiles = tile_source(o["tiles"]);
    w.crs = o["crs"].cast<std::string>();
    if (w.crs.size() > 5 && strncasecmp(w.crs.c_str(), "epsg:", 5) == 0) w.crs = "EPSG:" + w.crs.substr(5);
    if (const auto why = netplan::crs_problem(w.crs)) throw std::invalid_argument("crs: " + *why);
    return w;
}

}  // namespace netstage_py
