#include "roads/trench_costs.h"

#include "inputs/csv_table.h"
#include "inputs/input_error.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace netplan {

namespace {

constexpr size_t kMaxRows = 10'000;
constexpr double kMaxPerM = 1e9;  // a link's cost stays far below 10^12 on any road

}  // namespace

std::optional<double> TrenchCosts::of(const std::string& cls) const {
    for (const auto& [c, v] : per_m)
        if (c == cls) return v;
    return other;
}

TrenchCosts default_trench_costs() {
    TrenchCosts t;
    // Per metre of trench, in the cost unit of the design: dearer under busier roads (deeper
    // trenches, traffic management, reinstating the surface), cheapest along tracks.
    t.per_m = {{"trunk", 150},         {"trunk_link", 150},   {"primary", 130},     {"primary_link", 130},
               {"secondary", 110},     {"secondary_link", 110}, {"tertiary", 95},   {"tertiary_link", 95},
               {"unclassified", 80},   {"road", 80},          {"residential", 70},  {"living_street", 60},
               {"pedestrian", 60},     {"service", 55},       {"track", 35}};
    return t;
}

TrenchCosts read_trench_costs(const std::string& file) {
    const CsvTable csv = read_csv(file);
    if (csv.header.size() != 2 || csv.header[0] != "class" || csv.header[1] != "cost_per_m")
        throw InputError(file, 1, 0, "the header must be class,cost_per_m");
    if (csv.rows.size() > kMaxRows)
        throw InputError(file, 0, 0, "holds " + std::to_string(csv.rows.size()) + " rows (allowed: at most 10000)");
    TrenchCosts t;
    t.source = file;
    std::set<std::string> seen;
    for (const CsvRow& r : csv.rows) {
        if (r.fields.size() != 2)
            throw InputError(file, r.line, 0, "has " + std::to_string(r.fields.size()) + " fields (allowed: 2)");
        const std::string& cls = r.fields[0];
        if (cls.empty()) throw InputError(file, r.line, 1, "the class is empty (allowed: a class name, or *)");
        if (!seen.insert(cls).second)
            throw InputError(file, r.line, 1, "class '" + cls + "' is given twice (allowed: each class once)");
        const std::string& v = r.fields[1];
        char* end = nullptr;
        errno = 0;
        const double x = v.empty() ? NAN : std::strtod(v.c_str(), &end);
        if (v.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(x) || x <= 0 || x > kMaxPerM)
            throw InputError(file, r.line, 2, "cost_per_m '" + v + "' is not a number more than 0 and at most "
                                              "1000000000 (a class that is not dug has no row)");
        if (cls == "*") t.other = x;
        else t.per_m.emplace_back(cls, x);
    }
    return t;
}

}  // namespace netplan
