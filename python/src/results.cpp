// results.cpp -- a measured design's rows as numpy arrays (copies: they outlive the design).
#include "convert.h"

#include <pybind11/numpy.h>

#include <vector>

namespace netstage_py {

namespace {

template <class T>
py::array_t<T> array(const std::vector<T>& v) {
    py::array_t<T> a(static_cast<py::ssize_t>(v.size()));
    std::copy(v.begin(), v.end(), a.mutable_data());
    return a;
}

py::dict links(const netplan::Links& l) {
    py::dict d;
    d["id1"] = array(l.a);
    d["id2"] = array(l.b);
    d["cost"] = array(l.cost);
    return d;
}

}  // namespace

py::dict design_rows(const netplan::MeasuredDesign& m) {
    const netplan::Design& d = m.design;
    py::dict out;
    out["labels"] = array(d.labels);
    out["tree"] = links(d.tree);
    out["loops"] = links(d.loops);
    py::dict routes;
    routes["point"] = array(d.routes.point);
    routes["predecessor"] = array(d.routes.predecessor);
    routes["cost"] = array(d.routes.cost);
    out["routes"] = routes;
    return out;
}

}  // namespace netstage_py
