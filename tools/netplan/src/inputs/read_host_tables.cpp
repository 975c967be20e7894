#include "inputs/read_host_tables.h"

#include "geodesy/link_lines.h"
#include "inputs/input_error.h"
#include "inputs/left_out.h"
#include "inputs/rules.h"

#include <cstdint>
#include <limits>
#include <unordered_map>

namespace netplan {
namespace {

// Where a row sits: its number from 1 and the host's own label.
struct Place {
    const std::string& source;
    const char* table;
    const std::vector<std::int64_t>& index;
    [[noreturn]] void fail(size_t row, const char* column, const std::string& why) const {
        const long long label = row < index.size() ? static_cast<long long>(index[row]) : static_cast<long long>(row);
        throw InputError(source, 0, 0, std::string(table) + " row " + std::to_string(row + 1) + " (index " +
                                           std::to_string(label) + "), column " + column + " " + why);
    }
    long long label(size_t row) const { return row < index.size() ? index[row] : static_cast<long long>(row); }
};

int int32(const Place& at, size_t row, const char* column, std::int64_t v, const char* allowed) {
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        at.fail(row, column, std::to_string(v) + " is out of range (allowed: " + allowed + ")");
    return static_cast<int>(v);
}

void need(const Place& at, size_t rows, size_t have, const char* column) {
    if (have != rows)
        throw InputError(at.source, 0, 0, std::string(at.table) + " column " + column + " holds " +
                                              std::to_string(have) + " values for " + std::to_string(rows) +
                                              " rows (allowed: one value a row)");
}

void read_points(const HostPoints& h, const std::string& source, Input& in, std::unordered_map<int, size_t>& row_of) {
    const Place at{source, "points", h.index};
    const size_t n = h.id.size();
    if (n == 0) throw InputError(source, 0, 0, std::string("points ") + rules::kNoPoint);
    need(at, n, h.sup.size(), "sup");
    need(at, n, h.taille.size(), "taille");
    if (h.lon.empty() != h.lat.empty())
        throw InputError(source, 0, 0, "points: lon and lat come together: one of them is missing");
    Points& p = in.points;
    p.has_coordinates = !h.lon.empty();
    if (p.has_coordinates) need(at, n, h.lon.size(), "lon"), need(at, n, h.lat.size(), "lat");
    if (!h.name.empty()) need(at, n, h.name.size(), "name");
    for (size_t r = 0; r < n; ++r) {
        const int id = int32(at, r, "id", h.id[r], rules::kIdAllowed);
        const auto [it, fresh] = row_of.emplace(id, r);
        if (!fresh) at.fail(r, "id", "is repeated (first in row " + std::to_string(it->second + 1) + ")");
        p.id.push_back(id);
        p.sup.push_back(int32(at, r, "sup", h.sup[r], rules::kSupAllowed));
        if (auto why = rules::sup(p.sup.back())) at.fail(r, "sup", *why);
        p.taille.push_back(int32(at, r, "taille", h.taille[r], rules::kTailleAllowed));
        if (auto why = rules::taille(p.taille.back())) at.fail(r, "taille", *why);
        if (p.has_coordinates) {
            if (auto why = rules::longitude(h.lon[r])) at.fail(r, "lon", *why);
            if (auto why = rules::latitude(h.lat[r])) at.fail(r, "lat", *why);
            p.lon.push_back(h.lon[r]);
            p.lat.push_back(h.lat[r]);
        }
        if (!h.name.empty()) {
            if (auto why = rules::name(h.name[r])) at.fail(r, "name", *why);
            p.name.push_back(h.name[r]);
        }
    }
}

void read_links(const HostLinks& h, const std::string& source, const std::unordered_map<int, size_t>& known,
                Input& in) {
    const Place at{source, "links", h.index};
    const size_t n = h.id1.size();
    need(at, n, h.id2.size(), "id2");
    need(at, n, h.cost.size(), "cost");
    if (!h.built.empty()) need(at, n, h.built.size(), "built");
    const bool lines = !h.line_lon.empty() || !h.line_lat.empty();
    if (lines) need(at, n, h.line_lon.size(), "geometry"), need(at, n, h.line_lat.size(), "geometry");
    rules::CostTotal total;
    for (size_t r = 0; r < n; ++r) {
        const int a = int32(at, r, "id1", h.id1[r], rules::kIdAllowed);
        const int b = int32(at, r, "id2", h.id2[r], rules::kIdAllowed);
        const double cost = h.cost[r];
        if (auto why = rules::cost(cost)) at.fail(r, "cost", *why);
        if (auto why = total.add(cost)) at.fail(r, "cost", *why);
        const int built = h.built.empty() ? 0 : int32(at, r, "built", h.built[r], rules::kBuiltAllowed);
        if (auto why = rules::built(built)) at.fail(r, "built", *why);
        Links& into = built ? in.built : in.candidates;
        const int position = into.size();
        if (!keep_link(in, known.count(a) && known.count(b), a, b, cost, built, static_cast<long long>(r) + 1)) continue;
        if (!lines) continue;
        const std::vector<double>&lon = h.line_lon[r], &lat = h.line_lat[r];
        if (lon.size() != lat.size()) at.fail(r, "geometry", "holds longitudes and latitudes of different counts");
        for (size_t v = 0; v < lon.size(); ++v) {
            if (auto why = rules::longitude(lon[v])) at.fail(r, "geometry", *why);
            if (auto why = rules::latitude(lat[v])) at.fail(r, "geometry", *why);
        }
        if (lon.size() < 3) continue;  // straight: its ends are the points'
        LinkLine line{a, position, false, {lon.begin() + 1, lon.end() - 1}, {lat.begin() + 1, lat.end() - 1}};
        (built ? in.built_lines : in.candidate_lines).emplace(LinkKey(a, b, cost), std::move(line));
    }
    keep_first_lines(in);
}

void read_demands(const HostDemands& h, const std::string& source, const std::unordered_map<int, size_t>& known,
                  Input& in) {
    const Place at{source, "demands", h.index};
    const size_t n = h.origin.size();
    need(at, n, h.destination.size(), "destination");
    for (size_t r = 0; r < n; ++r) {
        const int o = int32(at, r, "origin", h.origin[r], rules::kIdAllowed);
        const int d = int32(at, r, "destination", h.destination[r], rules::kIdAllowed);
        if (!known.count(o) || !known.count(d)) {
            note_left_out(in.dropped_demands, static_cast<long long>(r) + 1);
            continue;
        }
        in.demands.origin.push_back(o);
        in.demands.destination.push_back(d);
    }
}

}  // namespace

Input read_host_tables(const HostTables& t, const std::string& source) {
    Input in;
    std::unordered_map<int, size_t> row_of;
    read_points(t.points, source, in, row_of);
    in.has_links = t.links.has_value();
    if (t.links) read_links(*t.links, source, row_of, in);
    read_demands(t.demands, source, row_of, in);
    in.crs_wkt = t.crs_wkt;
    return in;
}

}  // namespace netplan
