#include "inputs/read_host_tables.h"

#include "base/utf8.h"
#include "inputs/input_error.h"
#include "inputs/left_out.h"
#include "inputs/link_lines.h"
#include "inputs/rules.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <utility>

namespace netplan {

namespace {

constexpr size_t kIgnoredColumnsShown = 5;

std::string shortest(double v) {
    char b[32];
    auto [p, ec] = std::to_chars(b, b + sizeof b, v);
    return std::string(b, ec == std::errc() ? p : b);
}

// A host's column as the rules see it: its name and its number of rows.
struct Sized {
    const char* name;
    size_t rows;
    bool required;
};

// One table of a host: its rows and the place of each in messages.
class HostTable {
public:
    // Checks that the columns are there (a required one has rows when the table has) and of one
    // length; the table's rows are the longest column's.
    HostTable(const std::string& source, const char* table, std::initializer_list<Sized> cols,
              const std::vector<std::int64_t>& index, const std::string& expected)
        : source_(source), table_(table), index_(index) {
        for (const Sized& c : cols) rows_ = std::max(rows_, c.rows);
        for (const Sized& c : cols) {
            if (c.rows == rows_ || (c.rows == 0 && !c.required)) continue;
            if (c.rows == 0) fail("missing column '" + std::string(c.name) + "' (the columns are " + expected + ")");
            fail(length(c.name, c.rows));
        }
        if (!index.empty() && index.size() != rows_) fail(length("index", index.size()));
    }
    size_t rows() const { return rows_; }

    // "points row 3 (index 2)": the row from 1 and the host's label of it.
    std::string row(size_t r) const {
        const long long label = r < index_.size() ? index_[r] : static_cast<long long>(r);
        return std::string(table_) + " row " + std::to_string(r + 1) + " (index " + std::to_string(label) + ")";
    }
    [[noreturn]] void fail(size_t r, const char* column, const std::string& what) const {
        throw InputError(source_, 0, 0, row(r) + ", column " + column + ": " + what);
    }
    [[noreturn]] void fail(const std::string& what) const { throw InputError(source_, 0, 0, table_ + (": " + what)); }

    // Column c's value in row r, read by its rule.
    template <class T>
    T get(size_t r, const rules::Column& c, const rules::Value& v) const {
        T out{};
        if (auto why = rules::read(c, v, out)) fail(r, c.name, *why);
        return out;
    }
    int whole(size_t r, const rules::Column& c, const HostWhole& w) const { return get<int>(r, c, value(w, r)); }
    static rules::Value value(const HostWhole& w, size_t r) {
        return w.float_at(r) ? rules::Value::of_host_float(w.floats[r]) : rules::Value::of_integer(w.ints[r]);
    }

    // The warning for the host's other columns, as the CSV reader words it.
    void warn_ignored(const std::vector<std::string>& ignored, const std::string& expected, Input& in) const {
        if (ignored.empty()) return;
        std::string shown;
        for (size_t i = 0; i < ignored.size() && i < kIgnoredColumnsShown; ++i) {
            const std::string& n = ignored[i];
            shown += (i ? ", " : "") + (is_printable(n) ? "'" + n + "'" : std::string("one not printable"));
        }
        if (ignored.size() > kIgnoredColumnsShown)
            shown += " and " + std::to_string(ignored.size() - kIgnoredColumnsShown) + " more";
        in.warnings.push_back(InputError(source_, 0, 0, table_ + std::string(": ") + (ignored.size() > 1 ? "columns " : "column ") +
                                                            shown + (ignored.size() > 1 ? " are" : " is") +
                                                            " not netplan's and ignored (the columns are " + expected + ")")
                                  .what());
    }

private:
    std::string length(const char* name, size_t n) const {
        return "column '" + std::string(name) + "' has " + std::to_string(n) + " rows, the table " + std::to_string(rows_) +
               " (allowed: columns of one length)";
    }
    const std::string& source_;
    const char* table_;
    const std::vector<std::int64_t>& index_;
    size_t rows_ = 0;
};

// A column's number of rows; the parts of a column of both kinds are of one length.
size_t rows_of(const std::string& source, const char* table, const char* name, const HostWhole& w) {
    if (w.ints.empty() || w.floats.empty()) return w.size();
    if (w.floats.size() != w.ints.size() || w.is_float.size() != w.ints.size())
        throw InputError(source, 0, 0, std::string(table) + ": column '" + name + "' has " + std::to_string(w.ints.size()) +
                                           " integers, " + std::to_string(w.floats.size()) + " floats and " +
                                           std::to_string(w.is_float.size()) + " kinds (allowed: one of each per row)");
    return w.size();
}

void read_points(const HostPoints& h, const std::string& source, Input& in, rules::PointIds& ids) {
    using namespace rules;
    const std::string expected = column_list(kPoints);
    if (h.lon.empty() != h.lat.empty()) throw InputError(source, 0, 0, std::string("points: ") + kLonLatTogether);
    const HostTable t(source, "points",
                      {{"id", rows_of(source, "points", "id", h.id), true}, {"sup", rows_of(source, "points", "sup", h.sup), true},
                       {"taille", rows_of(source, "points", "taille", h.taille), true},
                       {"lon", h.lon.size(), false}, {"lat", h.lat.size(), false}, {"name", h.name.size(), false}},
                      h.index, expected);
    t.warn_ignored(h.ignored, expected, in);
    if (t.rows() == 0) t.fail(kNoPoint);
    Points& p = in.points;
    p.has_coordinates = !h.lon.empty();
    for (size_t r = 0; r < t.rows(); ++r) {
        const int id = t.whole(r, kPoints[kId], h.id);
        if (auto first = ids.add(id, static_cast<long long>(r)))
            t.fail(r, "id", repeated(HostTable::value(h.id, r), "in " + t.row(static_cast<size_t>(*first))));
        p.id.push_back(id);
        p.sup.push_back(t.whole(r, kPoints[kSup], h.sup));
        p.taille.push_back(t.whole(r, kPoints[kTaille], h.taille));
        if (p.has_coordinates) {
            p.lon.push_back(t.get<double>(r, kPoints[kLon], Value::of_real(h.lon[r])));
            p.lat.push_back(t.get<double>(r, kPoints[kLat], Value::of_real(h.lat[r])));
        }
        if (!h.name.empty()) p.name.push_back(t.get<std::string>(r, kPoints[kName], Value::of_text(h.name[r])));
    }
}

// The vertices of row r's line between its ends, checked; empty for a straight link.
std::pair<std::vector<double>, std::vector<double>> between_ends(const HostTable& t, const HostLinks& h, size_t r) {
    if (h.line_lon.empty()) return {};
    const std::vector<double>&x = h.line_lon[r], &y = h.line_lat[r];
    if (x.size() != y.size())
        t.fail(r, "geometry", "the line has " + std::to_string(x.size()) + " longitudes and " + std::to_string(y.size()) +
                                  " latitudes (allowed: one of each per vertex)");
    if (x.size() == 1) t.fail(r, "geometry", "has a line of fewer than two vertices (allowed: a line of two or more, or none)");
    for (size_t v = 0; v < x.size(); ++v) {
        const std::string vertex = "the line's vertex " + std::to_string(v + 1);
        if (auto why = rules::longitude(x[v]))
            t.fail(r, "geometry", vertex + " longitude " + shortest(x[v]) + " " + *why + " (allowed: " + rules::kLonAllowed + ")");
        if (auto why = rules::latitude(y[v]))
            t.fail(r, "geometry", vertex + " latitude " + shortest(y[v]) + " " + *why + " (allowed: " + rules::kLatAllowed + ")");
    }
    if (x.size() <= 2) return {};
    return {std::vector<double>(x.begin() + 1, x.end() - 1), std::vector<double>(y.begin() + 1, y.end() - 1)};
}

void read_links(const HostLinks& h, const std::string& source, const rules::PointIds& ids, Input& in) {
    using namespace rules;
    const std::string expected = column_list(kLinks) + "?";  // built: every link a candidate without it
    const HostTable t(source, "links",
                      {{"id1", rows_of(source, "links", "id1", h.id1), true}, {"id2", rows_of(source, "links", "id2", h.id2), true},
                       {"cost", h.cost.size(), true}, {"built", rows_of(source, "links", "built", h.built), false}, {"geometry", h.line_lon.size(), false},
                       {"geometry", h.line_lat.size(), false}},
                      h.index, expected);
    t.warn_ignored(h.ignored, expected, in);
    if (h.line_lon.size() != h.line_lat.size())
        t.fail("the lines have " + std::to_string(h.line_lon.size()) + " rows of longitudes and " +
               std::to_string(h.line_lat.size()) + " of latitudes (allowed: both for every row, or neither)");
    if (!h.line_lon.empty() && !in.points.has_coordinates)
        t.fail("links given as lines need points with coordinates (allowed: lon and lat for the points, or links "
               "without lines)");
    CostTotal total;
    for (size_t r = 0; r < t.rows(); ++r) {
        const int a = t.whole(r, kLinks[kId1], h.id1), b = t.whole(r, kLinks[kId2], h.id2);
        const double cost = t.get<double>(r, kLinks[kCost], Value::of_real(h.cost[r]));
        const auto earlier = [&](CostSum& sum) {
            for (size_t k = 0; k < r; ++k) sum.add(h.cost[k]);
        };
        if (auto why = total.add(cost, Value::of_real(cost), earlier)) t.fail(r, "cost", *why);
        const int built = h.built.size() ? t.whole(r, kLinks[kBuilt], h.built) : 0;
        auto [lon, lat] = between_ends(t, h, r);
        const int at = (built ? in.built : in.candidates).size();
        const bool ends_known = ids.contains(a) && ids.contains(b);
        // The first line of its key is kept; keep_first_lines drops the rest.
        if (keep_link(in, ends_known, a, b, cost, built, static_cast<long long>(r) + 1) && !lon.empty())
            (built ? in.built_lines : in.candidate_lines)
                .try_emplace(LinkKey(a, b, cost), LinkLine{a, at, false, std::move(lon), std::move(lat)});
    }
    keep_first_lines(in);
}

void read_demands(const HostDemands& h, const std::string& source, const rules::PointIds& ids, Input& in) {
    using namespace rules;
    const std::string expected = column_list(kDemands);
    const HostTable t(source, "demands", {{"origin", rows_of(source, "demands", "origin", h.origin), true},
                       {"destination", rows_of(source, "demands", "destination", h.destination), true},
                       {"volume", h.volume.size(), false}},
                      h.index, expected);
    t.warn_ignored(h.ignored, expected, in);
    VolumeTotal total;
    for (size_t r = 0; r < t.rows(); ++r) {
        const int o = t.whole(r, kDemands[kOrigin], h.origin), d = t.whole(r, kDemands[kDestination], h.destination);
        const double v = h.volume.empty() ? 1.0 : t.get<double>(r, kDemands[kVolume], Value::of_real(h.volume[r]));
        if (!h.volume.empty())
            if (auto why = total.add(v, Value::of_real(v))) t.fail(r, "volume", *why);
        if (!ids.contains(o) || !ids.contains(d)) {
            note_left_out(in.dropped_demands, static_cast<long long>(r) + 1);
            continue;
        }
        in.demands.origin.push_back(o);
        in.demands.destination.push_back(d);
        if (!h.volume.empty()) in.demands.volume.push_back(v);
    }
}

}  // namespace

Input read_host_tables(const HostTables& t, const std::string& source) {
    Input in;
    in.crs_wkt = t.crs_wkt;
    rules::PointIds ids;  // of the points, by row from 0
    read_points(t.points, source, in, ids);
    ids.settle();
    in.has_links = t.links.has_value();
    if (t.links) read_links(*t.links, source, ids, in);
    read_demands(t.demands, source, ids, in);
    return in;
}

}  // namespace netplan
