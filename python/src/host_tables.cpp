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

// A whole-number column: an int64 array, a float64 array (the rules refuse its floats, 2.0 too),
// or {"ints", "floats", "is_float"} for a column of both.
netplan::HostWhole whole(const py::dict& table, const char* name) {
    netplan::HostWhole w;
    if (!table.contains(name) || table[name].is_none()) return w;
    const py::object v = table[name];
    if (py::isinstance<py::dict>(v)) {
        const py::dict parts = v;
        w.ints = column<std::int64_t>(parts, "ints");
        w.floats = column<double>(parts, "floats");
        for (const bool f : column<bool>(parts, "is_float")) w.is_float.push_back(f);
        return w;
    }
    const auto a = py::array::ensure(v);
    if (a && a.dtype().kind() == 'f') w.floats = column<double>(table, name);
    else w.ints = column<std::int64_t>(table, name);
    return w;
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
    t.points.id = whole(p, "id");
    t.points.sup = whole(p, "sup");
    t.points.taille = whole(p, "taille");
    t.points.lon = column<double>(p, "lon");
    t.points.lat = column<double>(p, "lat");
    t.points.name = strings(p, "name");
    t.points.index = column<std::int64_t>(p, "index");
    t.points.ignored = strings(p, "ignored");
    if (!tables["links"].is_none()) {
        const py::dict l = tables["links"];
        netplan::HostLinks links;
        links.id1 = whole(l, "id1");
        links.id2 = whole(l, "id2");
        links.built = whole(l, "built");
        links.cost = column<double>(l, "cost");
        links.line_lon = lines(l, "line_lon");
        links.line_lat = lines(l, "line_lat");
        links.index = column<std::int64_t>(l, "index");
        links.ignored = strings(l, "ignored");
        t.links = std::move(links);
    }
    const py::dict d = tables["demands"];
    t.demands.origin = whole(d, "origin");
    t.demands.destination = whole(d, "destination");
    t.demands.volume = column<double>(d, "volume");
    t.demands.index = column<std::int64_t>(d, "index");
    t.demands.ignored = strings(d, "ignored");
    if (tables.contains("crs_wkt") && !tables["crs_wkt"].is_none())
        t.crs_wkt = tables["crs_wkt"].cast<std::string>();
    return t;
}

}  // namespace netstage_py
