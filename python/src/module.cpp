// module.cpp -- netstage._core: the design core for Python. design() and write() run with the
// interpreter lock released, so that the package can run them in a worker thread and stop them
// through Run.interrupt() when Ctrl-C reaches the caller.
#include "convert.h"

#include "inputs/input_error.h"
#include "inputs/rules.h"

#include <pybind11/stl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace py = pybind11;
using netstage_py::design_request;
using netstage_py::output_request;

namespace {

// What one call is told while it runs, and the flag that stops it; shared with the worker thread.
class Run {
public:
    void interrupt() { stop_ = true; }
    bool interrupted() const { return stop_; }
    std::vector<std::string> warnings() const {
        std::lock_guard lock(mutex_);
        return warnings_;
    }
    // Hooks that never touch Python: the core calls them without the interpreter lock.
    static netplan::Hooks hooks(const std::shared_ptr<Run>& run) {
        netplan::Hooks h;
        h.warn = [run](const std::string& text) {
            std::lock_guard lock(run->mutex_);
            run->warnings_.push_back(text);
        };
        h.interrupted = [run] { return run->stop_.load(); };
        return h;
    }

private:
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> warnings_;
};

using Measured = std::shared_ptr<const netplan::MeasuredDesign>;

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The design core of netplan, for the netstage package (see netstage.design).";
    py::register_exception<netplan::InputError>(m, "InputError", PyExc_ValueError);
    py::register_exception<netplan::OutputError>(m, "OutputError", PyExc_OSError);
    py::register_exception<netplan::Interrupted>(m, "Interrupted", PyExc_RuntimeError);

    // What each whole-number column allows, for the values the package refuses before the core
    // sees them (beyond 64 bits, floats, True and False), in the core's words.
    py::dict allowed;
    for (const char* c : {"id", "id1", "id2", "origin", "destination"}) allowed[c] = netplan::rules::kIdAllowed;
    allowed["sup"] = netplan::rules::kSupAllowed;
    allowed["taille"] = netplan::rules::kTailleAllowed;
    allowed["built"] = netplan::rules::kBuiltAllowed;
    allowed["cost"] = netplan::rules::kCostAllowed;
    allowed["lon"] = netplan::rules::kLonAllowed;
    allowed["lat"] = netplan::rules::kLatAllowed;
    m.attr("ALLOWED") = allowed;

    py::class_<Run, std::shared_ptr<Run>>(m, "Run")
        .def(py::init<>())
        .def("interrupt", &Run::interrupt, "Stop the call at its next check.")
        .def_property_readonly("interrupted", &Run::interrupted)
        .def("warnings", &Run::warnings, "The input warnings so far, each naming its place.");

    py::class_<netplan::MeasuredDesign, std::shared_ptr<netplan::MeasuredDesign>>(m, "MeasuredDesign")
        .def("summary_json", [](const netplan::MeasuredDesign& d) { return netplan::summary_json(d); })
        .def("page_html",
             [](const netplan::MeasuredDesign& d, const py::object& tiles) {
                 return netplan::page_html(d, netstage_py::tile_source(tiles));
             },
             py::arg("tiles") = py::none())
        .def("rows", [](const netplan::MeasuredDesign& d) { return netstage_py::design_rows(d); });

    m.def("design",
          [](const py::dict& request, const std::shared_ptr<Run>& run) {
              const netplan::DesignRequest r = design_request(request);
              const netplan::Hooks hooks = Run::hooks(run);
              py::gil_scoped_release unlocked;
              return std::make_shared<netplan::MeasuredDesign>(netplan::design(r, hooks));
          },
          py::arg("request"), py::arg("run"));
    m.def("write_outputs",
          [](const std::shared_ptr<netplan::MeasuredDesign>& d, const py::dict& request,
             const std::shared_ptr<Run>& run) {
              const netplan::OutputRequest o = output_request(request);
              const netplan::Hooks hooks = Run::hooks(run);
              py::gil_scoped_release unlocked;
              return netplan::write_outputs(*d, o, hooks);
          },
          py::arg("design"), py::arg("request"), py::arg("run"));
    m.def("candidates_csv",
          [](const py::dict& request, const std::shared_ptr<Run>& run) {
              const netplan::DesignRequest r = design_request(request);
              const netplan::Hooks hooks = Run::hooks(run);
              py::gil_scoped_release unlocked;
              return netplan::candidates_csv(r, hooks);
          },
          py::arg("request"), py::arg("run"));
}
