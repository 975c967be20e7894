// host_tables.cpp -- a network's columns, as the package's Python side hands them over, to
// HostTables.
#include "convert.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace netstage_py {

namespace {

template <class T>
std::vector<T> column(const py::dict& table, const char* name) {
    if (!table.contains(name) || table[name].is_none()) return {};
    auto a = py::array_t<T, py::array::c_style | py::array::forcecast>::ensure(table[name]);
    if (!a || a.ndim() != 1) throw std::invalid_argument(std::string("column ") + name + ": expected a 1-D array");
    return std::vector<T>(a.data(), a.data() + a.size());
}

std::vector<std::string> strings(const py::dict& table, const char* name) {
    if (!table.contains(name) || table[name].is_none()) return {};
    return table[name].cast<std::vector<std::string>>();
}

// One line per link: its vertices' longitudes (or latitudes), empty for a straight link.
std::vector<std::vector<double>> lines(const py::dict& table, const char* name) {
    std::vector<std::vector<double>> out;
    if (!table.contains(name) || table[name].is_none()) return out;
    for (const py::handle line : table[name]) {
        if (line.is_none()) {
            out.emplace_back();
            continue;
        }
        auto a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(line);
        if (!a || a.ndim() != 1) throw std::invalid_argument(std::string(name) + ": expected 1-D arrays");
        out.emplace_back(a.data(), a.data() + a.size());
    }
    return out;
}

}  // namespace

netplan::HostTables host_tables(const py::dict& tables) {
    netplan::HostTables t;
    const py::dict p = tables["points"];
    t.points.id = column<std::int64_t>(p, "id");
    t.points.sup = column<std::int64_t>(p, "sup");
    t.points.taille = column<std::int64_t>(p, "taille");
    t.points.lon = column<double>(p, "lon");
    t.points.lat = column<double>(p, "lat");
    t.points.name = strings(p, "name");
    t.points.index = column<std::int64_t>(p, "index");
    if (!tables["links"].is_none()) {
        const py::dict l = tables["links"];
        netplan::HostLinks links;
        links.id1 = column<std::int64_t>(l, "id1");
        links.id2 = column<std::int64_t>(l, "id2");
        links.built = column<std::int64_t>(l, "built");
        links.cost = column<double>(l, "cost");
        links.line_lon = lines(l, "line_lon");
        links.line_lat = lines(l, "line_lat");
        links.index = column<std::int64_t>(l, "index");
        t.links = std::move(links);
    }
    const py::dict d = tables["demands"];
    t.demands.origin = column<std::int64_t>(d, "origin");
    t.demands.destination = column<std::int64_t>(d, "destination");
    t.demands.index = column<std::int64_t>(d, "index");
    if (tables.contains("crs_wkt") && !tables["crs_wkt"].is_none())
        t.crs_wkt = tables["crs_wkt"].cast<std::string>();
    return t;
}

}  // namespace netstage_py
