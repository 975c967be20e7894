#include "inputs/read_input.h"

#include "inputs/csv_table.h"
#include "inputs/fields.h"
#include "inputs/input_error.h"
#include "inputs/utf8.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace netplan {
namespace {

constexpr size_t kDroppedLinesShown = 5;

struct Column {
    const char* name;
    bool required;
};

// The position of every expected column in the file's header (-1: absent).
class Layout {
public:
    Layout(const CsvTable& t, std::initializer_list<Column> cols) : table_(t), cols_(cols) {
        pos_.assign(cols_.size(), -1);
        std::string expected;
        for (const Column& c : cols_)
            expected += std::string(expected.empty() ? "" : ",") + c.name + (c.required ? "" : "?");
        for (size_t h = 0; h < t.header.size(); ++h) {
            auto it = std::find_if(cols_.begin(), cols_.end(),
                                   [&](const Column& c) { return t.header[h] == c.name; });
            const int col = static_cast<int>(h) + 1;
            if (it == cols_.end())
                throw InputError(t.file, 1, col, "extra column '" + t.header[h] +
                                                     "' (the columns are " + expected + ")");
            int& p = pos_[it - cols_.begin()];
            if (p >= 0) throw InputError(t.file, 1, col, "column '" + t.header[h] + "' is repeated");
            p = static_cast<int>(h);
        }
        for (size_t c = 0; c < cols_.size(); ++c)
            if (cols_[c].required && pos_[c] < 0)
                throw InputError(t.file, 1, 0, std::string("missing column '") + cols_[c].name +
                                                   "' (the columns are " + expected + ")");
    }

    bool has(size_t c) const { return pos_[c] >= 0; }

    // Every row has exactly the header's number of fields.
    void check_width(const CsvRow& r) const {
        const size_t n = table_.header.size();
        if (r.fields.size() > n)
            throw InputError(table_.file, r.line, static_cast<int>(n) + 1,
                             "extra field: " + std::to_string(r.fields.size()) +
                                 " fields, the header has " + std::to_string(n));
        if (r.fields.size() < n)
            throw InputError(table_.file, r.line, static_cast<int>(r.fields.size()) + 1,
                             "missing field '" + table_.header[r.fields.size()] + "': " +
                                 std::to_string(r.fields.size()) + " fields, the header has " +
                                 std::to_string(n));
    }

    int int32(const CsvRow& r, size_t c) const {
        int v = 0;
        if (auto e = parse_int32(field(r, c), v)) fail(r, c, e->why);
        return v;
    }
    double finite(const CsvRow& r, size_t c) const {
        double v = 0.0;
        if (auto e = parse_finite(field(r, c), v)) fail(r, c, e->why);
        return v;
    }
    // Free text, kept as written; it must be UTF-8, as the GeoJSON and the map are.
    std::string text(const CsvRow& r, size_t c) const {
        const std::string& t = field(r, c);
        if (!is_utf8(t))  // the bytes are not echoed: the terminal would garble them
            throw InputError(table_.file, r.line, pos_[c] + 1,
                             std::string(cols_[c].name) + " is not valid UTF-8");
        return t;
    }
    [[noreturn]] void fail(const CsvRow& r, size_t c, const std::string& why) const {
        throw InputError(table_.file, r.line, pos_[c] + 1,
                         std::string(cols_[c].name) + " '" + field(r, c) + "' " + why);
    }

private:
    const std::string& field(const CsvRow& r, size_t c) const { return r.fields[pos_[c]]; }
    const CsvTable& table_;
    std::vector<Column> cols_;
    std::vector<int> pos_;
};

void note_dropped(Dropped& d, int line) {
    ++d.count;
    if (d.first_lines.size() < kDroppedLinesShown) d.first_lines.push_back(line);
}

void read_points(const CsvTable& t, Points& p, std::unordered_map<int, int>& line_of) {
    enum { ID, SUP, TAILLE, LON, LAT, NAME };
    Layout l(t, {{"id", true}, {"sup", true}, {"taille", true}, {"lon", false}, {"lat", false},
                 {"name", false}});
    if (l.has(LON) != l.has(LAT))
        throw InputError(t.file, 1, 0, "lon and lat come together: one of them is missing");
    p.has_coordinates = l.has(LON);
    for (const CsvRow& r : t.rows) {
        l.check_width(r);
        const int id = l.int32(r, ID);
        auto [it, fresh] = line_of.emplace(id, r.line);
        if (!fresh)
            l.fail(r, ID, "is repeated (first on line " + std::to_string(it->second) + ")");
        p.id.push_back(id);
        p.sup.push_back(l.int32(r, SUP));
        p.taille.push_back(l.int32(r, TAILLE));
        if (p.has_coordinates) {
            const double lon = l.finite(r, LON), lat = l.finite(r, LAT);
            if (lon < -180.0 || lon > 180.0) l.fail(r, LON, "is outside -180..180");
            if (lat < -90.0 || lat > 90.0) l.fail(r, LAT, "is outside -90..90");
            p.lon.push_back(lon);
            p.lat.push_back(lat);
        }
        if (l.has(NAME)) p.name.push_back(l.text(r, NAME));
    }
}

void read_links(const CsvTable& t, const std::unordered_map<int, int>& known, Input& in) {
    enum { ID1, ID2, COST, BUILT };
    Layout l(t, {{"id1", true}, {"id2", true}, {"cost", true}, {"built", true}});
    for (const CsvRow& r : t.rows) {
        l.check_width(r);
        const int a = l.int32(r, ID1), b = l.int32(r, ID2);
        const double cost = l.finite(r, COST);
        const int built = l.int32(r, BUILT);
        if (built != 0 && built != 1) l.fail(r, BUILT, "is not 0 or 1");
        if (!known.count(a) || !known.count(b)) {
            note_dropped(in.dropped_links, r.line);
            continue;
        }
        (built ? in.built : in.candidates).add(a, b, cost);
    }
}

void read_demands(const CsvTable& t, const std::unordered_map<int, int>& known, Input& in) {
    enum { ORIGIN, DESTINATION };
    Layout l(t, {{"origin", true}, {"destination", true}});
    for (const CsvRow& r : t.rows) {
        l.check_width(r);
        const int o = l.int32(r, ORIGIN), d = l.int32(r, DESTINATION);
        if (!known.count(o) || !known.count(d)) {
            note_dropped(in.dropped_demands, r.line);
            continue;
        }
        in.demands.origin.push_back(o);
        in.demands.destination.push_back(d);
    }
}

}  // namespace

Input read_input(const std::string& dir) {
    const std::filesystem::path d(dir);
    if (!std::filesystem::is_directory(d)) throw InputError(dir, 0, 0, "not a folder");
    Input in;
    std::unordered_map<int, int> line_of;  // point id -> its line in points.csv
    read_points(read_csv((d / "points.csv").string()), in.points, line_of);
    read_links(read_csv((d / "links.csv").string()), line_of, in);
    read_demands(read_csv((d / "demands.csv").string()), line_of, in);
    return in;
}

}  // namespace netplan
